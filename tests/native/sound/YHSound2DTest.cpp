/*
 * Plays effects and background music through the static functions of YHSound2D and checks the
 * records, audio sources and stored switches they leave behind. The main fixture writes its clips
 * and creates a player before each test, while a second fixture starts without a player.
 * PlayEffect returns an id, and a test uses that id to find the record again or to stop, pause or
 * query the effect. Time moves only when a test steps the engine, so fades, sweeps and source
 * reuse are checked by stepping to just before or just after the moment they are due.
 */
#include <cmath>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/native/sound/SoundFixture.h"

namespace {

class YHSound2DTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The short clip ends well within a 0.2 s step, while the 5 s clips outlast the longest
        // stretch stepped after starting one, 4.1 s in the fade sweep test. Changing these lengths
        // would change which sources count as idle.
        WriteClip("Audio/short", 0.05);
        WriteClip("Audio/long", 5.0);
        WriteClip("Audio/other", 5.0);
        player = CreatePlayer();
    }
    // Looks the record up anew on each call. Null means the record was dropped, which happens when
    // its source is reused, when the sweep removes it or when a temporary effect is stopped.
    std::shared_ptr<PlayingEffectInfo> Record(int id) { return YHSound2D::FindEffect(id); }
    // Counts the background source too, so two effect sources give 3.
    int SourceCount() const { return static_cast<int>(player->gameObject()->GetComponents<engine::AudioSource>().size()); }

    YHSound2D* player = nullptr;
};

// The three long effects overlap, so none can take over another's source. The pool has room for
// two, which makes the third source a temporary one.
TEST_F(YHSound2DTest, IdsStartAt1025AndTheFirstTwoSourcesArePooled) {
    SoundBaseInfo def = Def();
    const int a = YHSound2D::PlayEffect("long", &def);
    const int b = YHSound2D::PlayEffect("long", &def);
    const int c = YHSound2D::PlayEffect("long", &def);
    EXPECT_EQ(a, 1025);
    EXPECT_EQ(b, 1026);
    EXPECT_EQ(c, 1027);
    EXPECT_TRUE(Record(a)->IsInPool);
    EXPECT_TRUE(Record(b)->IsInPool);
    EXPECT_FALSE(Record(c)->IsInPool);
    EXPECT_EQ(SourceCount(), 4);  // background + three effect sources
    EXPECT_TRUE(YHSound2D::IsPlaying(a));
}

// Reuse needs an idle source as well as enough time since its last start. Both sides of the 0.1 s
// limit are tried, first at once and then after 0.2 s.
TEST_F(YHSound2DTest, ASourceIsReusedOnlyAfterAFifthOfTheMinimumPlayTime) {
    SoundBaseInfo def = Def();
    const int first = YHSound2D::PlayEffect("long", &def);
    YHSound2D::StopEffect(first, true);
    // A pooled stop keeps its record, answering "not playing".
    ASSERT_NE(Record(first), nullptr);
    EXPECT_FALSE(YHSound2D::IsPlaying(first));

    // Within 0.1 s: a second source, even though the first one is idle.
    const int second = YHSound2D::PlayEffect("long", &def);
    EXPECT_NE(Record(first)->Source.get(), Record(second)->Source.get());

    StepSeconds(0.2f);
    // Taken before the next play, because reusing the source drops the first record and with it
    // the way to reach the source.
    auto firstSource = Record(first)->Source.get();
    const int third = YHSound2D::PlayEffect("long", &def);
    // Ids count plays, not sources: the third play gets the next number although it runs on the
    // first source.
    EXPECT_EQ(third, second + 1);
    EXPECT_EQ(Record(third)->Source.get(), firstSource);
    EXPECT_EQ(Record(first), nullptr);
    // Background plus two effect sources, so the third play created none.
    EXPECT_EQ(SourceCount(), 3);
}

// The order of the plays decides the roles. The first two take the pooled places, so c becomes the
// temporary source that falls idle and the long effect the temporary source that is still busy.
// Just c may go, which takes the count from 5 to 4.
TEST_F(YHSound2DTest, TheSweepDestroysIdleTemporarySourcesOnly) {
    SoundBaseInfo def = Def();
    const int a = YHSound2D::PlayEffect("short", &def);
    const int b = YHSound2D::PlayEffect("short", &def);
    const int c = YHSound2D::PlayEffect("short", &def);
    const int playing = YHSound2D::PlayEffect("long", &def);
    EXPECT_EQ(SourceCount(), 5);

    StepSeconds(1.1f);  // the clips ended; the first sweep ran at 1 s
    EXPECT_NE(Record(a), nullptr);
    EXPECT_NE(Record(b), nullptr);
    EXPECT_EQ(Record(c), nullptr);
    EXPECT_NE(Record(playing), nullptr);
    EXPECT_EQ(SourceCount(), 4);
}

TEST_F(YHSound2DTest, TheSweepSkipsASourceWhoseFadeStillRuns) {
    SoundBaseInfo def = Def();
    // Two long effects fill the pool, so the fading one gets a temporary source, the kind the
    // sweep may destroy.
    YHSound2D::PlayEffect("long", &def);
    YHSound2D::PlayEffect("long", &def);
    SoundBaseInfo slow = Def();
    slow.FadeInTime = 3.f;
    const int fading = YHSound2D::PlayEffect("short", &slow);  // ends long before its fade
    // At 2.1 s the 0.05 s clip has long ended but the 3 s fade has not. Destroying the source now
    // would leave the fade without its target.
    StepSeconds(2.1f);
    ASSERT_NE(Record(fading), nullptr);
    EXPECT_TRUE(Record(fading)->Source);
    // At 4.1 s the fade is over and a sweep has since removed the record.
    StepSeconds(2.f);
    EXPECT_EQ(Record(fading), nullptr);
}

struct CurveCase {
    int curveId;
    float atQuarter;  // volume a quarter into a 1 s fade to 1
};

TEST_F(YHSound2DTest, FadeInFollowsTheCurveOfItsId) {
    // With t = 0.25 the values equal t for ids 0 and 1, 1 - (1 - t)^3 for 2, t^3 for 3, 1 - (1 -
    // t)^5 for 4, t^5 for 5, 2t^2 for 6 and 8t^4 for 7. For id 2 that is 1 - 0.421875 = 0.578125.
    const CurveCase cases[] = {
        {0, 0.25f},         {1, 0.25f},          {2, 0.578125f},  {3, 0.015625f},
        {4, 0.7626953f},    {5, 0.0009765625f},  {6, 0.125f},     {7, 0.03125f},
    };
    for (const CurveCase& c : cases) {
        SoundBaseInfo def = Def();
        def.FadeInTime = 1.f;
        def.FadeInCurveId = c.curveId;
        const int id = YHSound2D::PlayEffect("long", &def);
        // The volume must be 0 before the first frame, or the effect would start with a burst at
        // full volume.
        EXPECT_FLOAT_EQ(Record(id)->Source->volume(), 0.f);
        // Five frames of 0.05 s make 0.25 s, a quarter of the 1 s fade.
        Step(5, 0.05f);
        EXPECT_NEAR(Record(id)->Source->volume(), c.atQuarter, 1e-4) << "curve " << c.curveId;
        // Ends this round's effect at once, so that it does not play on beneath the next curve.
        YHSound2D::StopAllEffect(true);
    }
}

TEST_F(YHSound2DTest, FadeOutAtHalfTimeThenStopsAndAFadeStartsAfterTheDelay) {
    SoundBaseInfo def = Def();
    def.FadeOutTime = 1.f;
    def.FadeOutCurveId = 3;
    const int id = YHSound2D::PlayEffect("long", &def);
    // Passing false lets the fade-out run, where true would stop the effect at once.
    YHSound2D::StopEffect(id, false);
    Step(10, 0.05f);
    // Half of the 1 s fade has passed. Curve 3 gives 0.5^3 = 0.125, and a fade-out takes that
    // share off the full volume, leaving 0.875.
    EXPECT_NEAR(Record(id)->Source->volume(), 1.f - 0.125f, 1e-4);
    EXPECT_TRUE(YHSound2D::IsPlaying(id));
    // Brings the total to 1.1 s, past the end of the fade. The pooled record stays, but its source
    // no longer holds a clip.
    StepSeconds(0.6f);
    EXPECT_FALSE(YHSound2D::IsPlaying(id));
    EXPECT_EQ(Record(id)->Source->clip(), nullptr);

    SoundBaseInfo delayed = Def();
    delayed.Delay = 0.5f;
    delayed.FadeInTime = 1.f;
    const int later = YHSound2D::PlayEffect("long", &delayed);
    // 9 x 0.05 = 0.45 s is still inside the 0.5 s delay, so the volume has not moved. Eleven more
    // frames reach 1.0 s, which is 0.5 s into the 1 s fade and gives 0.5.
    Step(9, 0.05f);
    EXPECT_FLOAT_EQ(Record(later)->Source->volume(), 0.f);
    Step(11, 0.05f);
    EXPECT_NEAR(Record(later)->Source->volume(), 0.5f, 1e-4);
}

// The old fade-out would complete at 1 s, but its source belongs to a newer effect from 0.2 s on.
// Stepping to 1.7 s passes that moment, and the newer effect must still play at its own volume of
// 0.8.
TEST_F(YHSound2DTest, ALateFadeOutCompletionLeavesTheNewerEffectOnTheSameSource) {
    SoundBaseInfo fadeOut = Def();
    fadeOut.FadeOutTime = 1.f;
    const int old = YHSound2D::PlayEffect("short", &fadeOut);
    // Kept as a pointer because the old record is gone once the source is reused.
    auto* source = Record(old)->Source.get();
    YHSound2D::StopEffect(old, false);
    StepSeconds(0.2f);  // the short clip ended during its fade-out
    SoundBaseInfo def = Def(0.8f);
    const int newer = YHSound2D::PlayEffect("long", &def);
    // Without a shared source the late completion could not touch the newer effect, and the checks
    // below would prove nothing.
    ASSERT_EQ(Record(newer)->Source.get(), source);
    StepSeconds(1.5f);
    EXPECT_TRUE(YHSound2D::IsPlaying(newer));
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(YHSound2DTest, ATemporaryStopDestroysItsSourceAndStopAllReachesEveryRecord) {
    SoundBaseInfo def = Def();
    const int a = YHSound2D::PlayEffect("long", &def);
    const int b = YHSound2D::PlayEffect("long", &def);
    const int temp = YHSound2D::PlayEffect("long", &def);
    YHSound2D::StopEffect(temp, true);
    EXPECT_EQ(Record(temp), nullptr);
    // The record disappears with the stop itself, but the source is counted only after a frame has
    // run.
    Step();
    EXPECT_EQ(SourceCount(), 3);
    YHSound2D::StopAllEffect(true);
    EXPECT_FALSE(YHSound2D::IsPlaying(a));
    EXPECT_FALSE(YHSound2D::IsPlaying(b));
    // Stopping everything silences the pooled effects but keeps their two records, as a single
    // pooled stop does.
    EXPECT_EQ(player->Effects().size(), 2u);
}

TEST_F(YHSound2DTest, PauseAndResumeContinueWhereTheEffectStopped) {
    SoundBaseInfo def = Def();
    const int id = YHSound2D::PlayEffect("long", &def);
    StepSeconds(0.5f);
    YHSound2D::PauseEffect(id);
    EXPECT_TRUE(Record(id)->IsPause);
    const float at = Record(id)->Source->time();
    StepSeconds(1.f);
    EXPECT_FLOAT_EQ(Record(id)->Source->time(), at);
    // A paused record is never reused.
    const int other = YHSound2D::PlayEffect("long", &def);
    // The paused source started 1.5 s ago and makes no sound, so it would qualify for reuse if the
    // pause did not protect it. Taking it would lose the position that ResumeEffect continues
    // from.
    EXPECT_NE(Record(other)->Source.get(), Record(id)->Source.get());
    YHSound2D::ResumeEffect(id);
    EXPECT_FALSE(Record(id)->IsPause);
    Step();
    EXPECT_GT(Record(id)->Source->time(), at);
    YHSound2D::PauseEffect(99999);  // unknown ids do nothing
    EXPECT_FALSE(YHSound2D::IsPlaying(99999));
}

TEST_F(YHSound2DTest, ReusingASourceUnloadsOnlyDataThatNoOtherSourcePlays) {
    SoundBaseInfo looping = Def();
    looping.IsLoop = true;
    SoundBaseInfo def = Def();
    // Holding the clip lets the test read its load state after the sources have moved on to other
    // clips. It relies on PlayEffect using this same clip object.
    auto shortClip = YHSound2D::LoadAudioClip("short");
    const int loop = YHSound2D::PlayEffect("short", &looping);
    YHSound2D::PlayEffect("short", &def);
    StepSeconds(0.2f);
    YHSound2D::PlayEffect("long", &def);  // takes the idle source that still holds "short"
    EXPECT_EQ(shortClip->loadState(), engine::AudioDataLoadState::Loaded);
    EXPECT_TRUE(YHSound2D::IsPlaying(loop));

    // With the loop stopped, the new short effect is the last user of the data. Once it has ended
    // and "other" replaces it, nothing needs "short" and the data is unloaded.
    YHSound2D::StopEffect(loop, true);
    YHSound2D::PlayEffect("short", &def);
    StepSeconds(0.2f);
    YHSound2D::PlayEffect("other", &def);  // nobody else plays "short" now
    EXPECT_EQ(shortClip->loadState(), engine::AudioDataLoadState::Unloaded);
}

TEST_F(YHSound2DTest, MutedEffectsRefuseNewPlaysAndOneShotsButLetPlayingOnesGoOn) {
    SoundBaseInfo def = Def();
    const int before = YHSound2D::PlayEffect("long", &def);
    YHSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSound2DMuteSoundEffect"), 1);
    EXPECT_EQ(YHSound2D::PlayEffect("long", &def), -1);
    // Taken while the long effect plays, so an unchanged count shows that the muted one-shot
    // started no voice.
    const int voices = Backend().ActiveVoiceCount();
    YHSound2D::PlayEffectOneShot("short", &def);
    EXPECT_EQ(Backend().ActiveVoiceCount(), voices);
    EXPECT_TRUE(YHSound2D::IsPlaying(before));

    YHSound2D::SetMuteSoundEffect(false);
    YHSound2D::PlayEffectOneShot("short", &def);
    Step();
    // One-shots play through the background source and get no effect record, which is why the
    // count is read there.
    EXPECT_EQ(player->BackgroundSource()->activeOneShots(), 1);
}

// The master switch works on the listener's volume and calls each subscriber with the new value,
// once per change here. The background switch below mutes just the music source and is stored
// under its own key.
TEST_F(YHSound2DTest, MasterMuteStoresSetsTheListenerAndTellsSubscribers) {
    std::vector<bool> told;
    YHSound2D::OnMuteCallback.Add([&told](bool muted) { told.push_back(muted); });
    YHSound2D::SetMute(true);
    EXPECT_TRUE(YHSound2D::Mute());
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    YHSound2D::SetMute(false);
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 1.f);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    YHSound2D::SetMuteBackground(true);
    EXPECT_TRUE(player->BackgroundSource()->mute());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isSound2DMuteBackground"), 1);
}

TEST_F(YHSound2DTest, ClipsComeFromTheLanguageFolderFirstAndBadOnesPlayNothing) {
    WriteClip("Audio/English/long", 1.0);
    // A clip in the language folder hides the one of the same name directly under Audio. "other"
    // exists only under Audio and is found there as the fallback.
    EXPECT_EQ(YHSound2D::LoadAudioClip("long")->assetPath(), "Audio/English/long");
    EXPECT_EQ(YHSound2D::LoadAudioClip("other")->assetPath(), "Audio/other");

    WriteFile("Audio/broken.wav", "this is not a wave file");
    SoundBaseInfo def = Def();
    EXPECT_EQ(YHSound2D::PlayEffect("missing", &def), -1);
    EXPECT_EQ(YHSound2D::PlayEffect("broken", &def), -1);
    EXPECT_EQ(YHSound2D::PlayEffect("../escape", &def), -1);
    EXPECT_TRUE(logs.Contains("YHSound2D: not found audio clip missing"));
    EXPECT_TRUE(logs.Contains("YHSound2D: not found audio clip broken"));
    // Refused plays use up no id, so the next successful one would still get 1025.
    EXPECT_EQ(player->LastEffectId(), 1024);
}

TEST_F(YHSound2DTest, TheSameMusicGoesOnAndStoppingLetsItStartAgain) {
    SoundBaseInfo bg = Def();
    bg.Name = "long";
    YHSound2D::PlayBackground(bg);
    auto* source = player->BackgroundSource();
    EXPECT_TRUE(logs.Contains("PlayBackgroundMusic Audio/long"));
    StepSeconds(1.f);
    const float at = source->time();
    YHSound2D::PlayBackground(bg);
    // Asking for the music that is already playing must not rewind it.
    EXPECT_GE(source->time(), at);
    EXPECT_TRUE(source->isPlaying());

    YHSound2D::StopBackgroundMusic();
    // Stopping forgets the name. If it were kept, the next request for the same music would count
    // as already playing and start nothing.
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "");
    EXPECT_FALSE(source->isPlaying());
    YHSound2D::StopBackgroundMusic();  // nothing recorded any more
    YHSound2D::PlayBackground(bg);
    EXPECT_TRUE(source->isPlaying());
    // A position below the earlier one shows that the music began anew and did not continue.
    EXPECT_LT(source->time(), at);

    logs.Clear();
    SoundBaseInfo missing = Def();
    missing.Name = "nothing";
    YHSound2D::PlayBackground(missing);
    EXPECT_TRUE(logs.Contains("YHSound2D: not found audio clip nothing"));
    // A clip that cannot be found leaves both the recorded name and the running music untouched.
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "long");
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(YHSound2DTest, NewMusicOutlivesTheFadeOutOfThePrevious) {
    SoundBaseInfo bg = Def();
    bg.Name = "long";
    bg.FadeOutTime = 1.f;
    YHSound2D::PlayBackground(bg);
    Step();
    YHSound2D::StopBackgroundMusic();
    // The new music starts halfway through the 1 s fade-out, on the same source. The old fade
    // would end 0.5 s later, and its completion must not stop the source, clear the clip or change
    // the volume of 0.9.
    StepSeconds(0.5f);
    SoundBaseInfo next = Def(0.9f);
    next.Name = "other";
    next.FadeInTime = 0.2f;
    YHSound2D::PlayBackground(next);
    StepSeconds(1.5f);
    auto* source = player->BackgroundSource();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "other");
    EXPECT_FLOAT_EQ(source->volume(), 0.9f);
}

TEST_F(YHSound2DTest, PauseAndResumeOfTheMusic) {
    SoundBaseInfo bg = Def();
    bg.Name = "long";
    YHSound2D::PlayBackground(bg);
    StepSeconds(0.5f);
    YHSound2D::PauseBackgroundMusic();
    const float at = player->BackgroundSource()->time();
    StepSeconds(0.5f);
    YHSound2D::ResumeBackgroundMusic();
    EXPECT_TRUE(player->BackgroundSource()->isPlaying());
    // No frame runs between resuming and this check, so the position must be exactly the one read
    // after the pause.
    EXPECT_FLOAT_EQ(player->BackgroundSource()->time(), at);
}

TEST_F(YHSound2DTest, DuckingRestoresOnlyARecordedVolumeAndEasesTheLowPass) {
    SoundBaseInfo bg = Def(0.7f);
    bg.Name = "long";
    YHSound2D::PlayBackground(bg);
    auto* source = player->BackgroundSource();
    // Nothing was ducked yet, so no volume is recorded. Restoring anyway would overwrite the 0.7
    // with a value nobody set.
    YHSound2D::RemoveBackgroundFade();
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);

    YHSound2D::SetBackgroundFade(true, 0.2f, 0.f);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    YHSound2D::RemoveBackgroundFade();
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);

    YHSound2D::SetBackgroundFade(false, 0.f, 3000.f);
    auto* filter = player->gameObject()->GetComponent<engine::AudioLowPassFilter>();
    ASSERT_NE(filter, nullptr);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 800.f);
    YHSound2D::RemoveBackgroundFade();
    Step();
    // The filter is looked up afresh because the old pointer must not be used once the component
    // has been removed.
    EXPECT_EQ(player->gameObject()->GetComponent<engine::AudioLowPassFilter>(), nullptr);
}

// Leaves the player out of SetUp, so a test decides whether and when one exists.
class YHSound2DWithoutPlayerTest : public SoundFixture {};

TEST_F(YHSound2DWithoutPlayerTest, OperationsDoNothingAndMusicIsNotRecorded) {
    WriteClip("Audio/long", 5.0);
    SoundBaseInfo def = Def();
    def.Name = "long";
    EXPECT_EQ(YHSound2D::PlayEffect("long", &def), -1);
    EXPECT_FALSE(YHSound2D::IsPlaying(1025));
    YHSound2D::StopEffect(1025, true);
    YHSound2D::PlayBackground(def);
    // If the name were recorded without a player, the same request after CreatePlayer would be
    // taken for music already playing and stay silent.
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "");
    YHSound2D::SetBackgroundFade(true, 0.5f, 0.f);
    YHSound2D::RemoveBackgroundFade();
    EXPECT_TRUE(logs.Contains("SetBackgroundFade instance is null"));
    EXPECT_TRUE(logs.Contains("RemoveBackgroundFade instance is null"));

    // Once a player exists the same music starts.
    auto* player = CreatePlayer();
    YHSound2D::PlayBackground(def);
    EXPECT_TRUE(player->BackgroundSource()->isPlaying());
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "long");
}

TEST_F(YHSound2DWithoutPlayerTest, OnlyTheFirstPlayerRegistersAndStoredSwitchesApplyAtCreation) {
    // The switches are read when the player is created, so they have to be stored before that.
    engine::PlayerPrefs::SetInt("isSound2DMute", 1);
    engine::PlayerPrefs::SetInt("isSound2DMuteBackground", 1);
    auto* first = CreatePlayer();
    auto* second = engine::GameObject::Create("Other")->AddComponent<YHSound2D>();
    EXPECT_EQ(YHSound2D::Instance().get(), first);
    // The second component stays without a background source, and Instance keeps pointing to the
    // first one.
    EXPECT_EQ(second->BackgroundSource(), nullptr);
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    EXPECT_TRUE(first->BackgroundSource()->mute());
    EXPECT_TRUE(first->BackgroundSource()->loop());
    EXPECT_NE(first->GetComponent<engine::AudioListener>(), nullptr);
}

}  // namespace
