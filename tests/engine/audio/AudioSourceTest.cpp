/*
 * Checks how a source turns calls such as Play, Pause and Stop into voices on the null backend. A
 * test builds a source and a clip, steps engine time, then compares the source's own state with
 * the backend's voice count, gain or filter cutoff. Step lengths are chosen to land clearly before
 * or after the end of a clip, so small rounding does not decide a result.
 */
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

class AudioSourceTest : public audiotest::AudioTest {};

TEST_F(AudioSourceTest, PlaybackFollowsUnscaledEngineTime) {
    auto* source = Source();
    source->SetClip(Clip(1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine::Time::SetTimeScale(0);  // an ad is up: sound does not stand still
    StepSeconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    // 0.5 + 0.55 = 1.05 s, just past the end of the 1 s clip: the voice is released and the
    // position goes back to 0.
    StepSeconds(0.55f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(backend().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseAndResumeKeepThePosition) {
    auto* source = Source();
    source->SetClip(Clip(1.0f));
    source->Play();
    StepSeconds(0.3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Longer than the 0.7 s left in the clip, so a pause that let time run on would end playback
    // here.
    StepSeconds(2.0f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.3f);
    EXPECT_NEAR(source->time(), 0.6f, 1e-3);
    // 0.6 + 0.45 = 1.05 s, so the clip ends as if the pause had not happened.
    StepSeconds(0.45f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayStartsLate) {
    auto* source = Source();
    source->SetClip(Clip(1.0f));
    source->PlayDelayed(0.5f);
    StepSeconds(0.25f);
    EXPECT_TRUE(source->isPlaying()) << "waiting out its delay counts as playing";
    // A voice of -1 means none is held yet; the backend gets one when the delay has run out.
    EXPECT_EQ(source->voice(), -1);
    EXPECT_EQ(source->time(), 0.f);
    StepSeconds(0.5f);
    EXPECT_GE(source->voice(), 0);
    // 0.75 s have passed since the call, of which 0.5 s was delay, leaving 0.25 s of sound.
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
    StepSeconds(0.8f);
    EXPECT_FALSE(source->isPlaying());

    // A pause during the delay holds it.
    source->PlayDelayed(0.2f);
    source->Pause();
    StepSeconds(1.0f);
    EXPECT_EQ(source->voice(), -1);
    source->UnPause();
    // No frame ran between the call and the pause, so the whole 0.2 s delay was still to come.
    StepSeconds(0.25f);
    EXPECT_GE(source->voice(), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTheirOwnVoices) {
    auto* source = Source();
    auto music = Clip(1.0f, "music");
    auto blip = Clip(0.2f, "blip");
    source->SetClip(music);
    source->SetVolume(0.8f);
    source->Play();
    source->PlayOneShot(blip, 0.5f);
    source->PlayOneShot(blip, 1.0f);
    EXPECT_EQ(source->activeOneShots(), 2);
    // One voice for the music and one for each of the two blips.
    EXPECT_EQ(backend().ActiveVoiceCount(), 3);
    EXPECT_EQ(source->clip(), music) << "a one-shot leaves the clip alone";
    Step();
    EXPECT_EQ(backend().ActiveVoiceCount(), 3);
    // Past the 0.2 s blips but well inside the 1 s music, so only the music is left.
    StepSeconds(0.25f);
    EXPECT_EQ(source->activeOneShots(), 0);
    EXPECT_TRUE(source->isPlaying());

    source->PlayOneShot(blip, 0.5f);
    Step();
    auto voices = backend().ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);
    // The order of the voices is not relied on: the one-shot is whichever is not the source's own
    // voice.
    int shot = voices[0] == source->voice() ? voices[1] : voices[0];
    EXPECT_NEAR(backend().Gain(shot), 0.4f, 1e-5) << "volume x scale";
    source->Stop();
    EXPECT_EQ(backend().ActiveVoiceCount(), 0) << "stop reaches the one-shots";

    source->PlayOneShot(nullptr);
    EXPECT_EQ(logs.Count("without a clip"), 1);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAround) {
    auto* source = Source();
    source->SetClip(Clip(1.0f));
    source->SetLoop(true);
    source->Play();
    StepSeconds(2.5f);
    EXPECT_TRUE(source->isPlaying());
    // 2.5 s in a 1 s clip is two full turns and 0.5 s of the third.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    source->SetLoop(false);
    // Turning the loop off acts on the voice already playing: 0.5 + 0.6 = 1.1 s runs past the end.
    StepSeconds(0.6f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, GainCombinesVolumeMuteMasterAndDistance) {
    auto* source = Source();
    source->SetClip(Clip(5.0f));
    source->SetVolume(0.8f);
    source->Play();
    Step();
    EXPECT_NEAR(backend().Gain(source->voice()), 0.8f, 1e-5);
    engine::AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(backend().Gain(source->voice()), 0.4f, 1e-5) << "the master volume applies at once";
    source->SetMute(true);
    EXPECT_EQ(backend().Gain(source->voice()), 0.f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source goes on playing";
    source->SetMute(false);
    engine::AudioListener::SetVolume(1);

    auto* listener = engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    source->SetSpatialBlend(1);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMinDistance(2);
    source->SetMaxDistance(12);
    struct Case {
        float distance, gain;
    };
    // Linear rolloff between 2 and 12: at 7 the factor is (12 - 7) / (12 - 2) = 0.5, times volume
    // 0.8 gives 0.4. Nearer than the minimum the volume is kept whole, and from the maximum on it
    // is 0.
    for (Case c : {Case{1, 0.8f}, Case{7, 0.4f}, Case{12, 0}, Case{30, 0}}) {
        source->transform()->SetPosition({0, 0, c.distance});
        listener->transform()->SetPosition({0, 0, 0});
        // The new positions are given a frame to reach the voice before the gain is read.
        Step();
        EXPECT_NEAR(backend().Gain(source->voice()), c.gain, 1e-4) << "at " << c.distance;
    }
}

TEST_F(AudioSourceTest, LowPassFilterReachesTheVoice) {
    auto* source = Source();
    source->SetClip(Clip(2.0f));
    source->Play();
    auto* filter = source->gameObject()->AddComponent<engine::AudioLowPassFilter>();
    filter->SetCutoffFrequency(800);
    Step();
    EXPECT_EQ(backend().LowPassCutoff(source->voice()), 800.f);
    filter->SetEnabled(false);
    Step();
    // A cutoff of 0 is how the backend reports a voice without a filter.
    EXPECT_EQ(backend().LowPassCutoff(source->voice()), 0.f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipOrOnADisabledSource) {
    auto* source = Source();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(Clip(1.0f));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Only the second Play adds to this count; the first failed for want of a clip, while the
    // source was enabled.
    EXPECT_EQ(logs.Count("Can not play a disabled audio source"), 1);

    // Disabling stops; playOnAwake starts again on enable.
    source->SetEnabled(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(backend().ActiveVoiceCount(), 0);
    // Set while the source is disabled, so that enabling it is what starts the sound.
    source->SetPlayOnAwake(true);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
