/*
 * Covers sounds that are played by key: which variant from the name list is chosen, how other keys
 * block or stop a play, and what later calls on a key act upon. Keyed builds the description, and
 * Played reads the chosen clip back from the key's record, so most checks compare clip names and
 * not sound output. The player remembers an index per key, which is why tests use separate keys
 * wherever plays must not influence each other. The last two tests cover the coroutine forms and
 * positional play on an object's own sources.
 */
#include <set>
#include <vector>

#include "tests/native/sound/SoundFixture.h"

namespace {

class YHSound2DKeyedTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Five seconds is far longer than the few frames a test steps, so a sound stops because of
        // a call and not by running out.
        for (const char* name : {"a", "b", "c"}) WriteClip(std::string("Audio/") + name, 5.0);
        player = CreatePlayer();
    }
    // The names are variants parted by colons, and an empty mode behaves like Sequence.
    static SoundBaseInfo Keyed(const std::string& key, const std::string& names, const std::string& mode = "") {
        SoundBaseInfo info = Def();
        info.Key = key;
        info.Name = names;
        info.PlayMode = mode;
        return info;
    }
    // The clip name the key's last play chose.
    static std::string Played(const std::string& key) {
        // Gives an empty string when the key has no record, source or clip.
        auto info = YHSound2D::GetAudioInfo(key);
        return info && info->Source && info->Source->clip() ? info->Source->clip()->name() : "";
    }
    std::vector<std::string> PlayMany(const SoundBaseInfo& info, int count) {
        std::vector<std::string> chosen;
        for (int i = 0; i < count; ++i) {
            YHSound2D::PlaySoundEffect(info);
            // The choice is read before the stop, while the record surely still has its clip.
            chosen.push_back(Played(info.Key));
            YHSound2D::StopSoundEffect(info.Key);
        }
        return chosen;
    }
    // Works for the one-letter clip names made in SetUp: a is 0, b is 1, c is 2. An empty name
    // would give -97.
    static int Index(const std::string& name) { return name[0] - 'a'; }

    YHSound2D* player = nullptr;
};

TEST_F(YHSound2DKeyedTest, NoRepetitionRandomNeverRepeatsAndAlternatesWithTwoVariants) {
    auto two = PlayMany(Keyed("two", "a:b", "NoRepetitionRandom"), 8);
    // With two variants, never repeating means strict alternation, so this check covers both
    // claims of the test name.
    for (std::size_t i = 1; i < two.size(); ++i) EXPECT_NE(two[i], two[i - 1]) << i;
    auto three = PlayMany(Keyed("three", "a:b:c", "NoRepetitionRandom"), 20);
    for (std::size_t i = 1; i < three.size(); ++i) EXPECT_NE(three[i], three[i - 1]) << i;
}

TEST_F(YHSound2DKeyedTest, SequentialModeWalksTheListFromARandomStartAndWraps) {
    for (const char* mode : {"", "Sequence"}) {
        // The mode is part of the key, giving seq and seqSequence, so the second round does not
        // continue from the index of the first.
        auto chosen = PlayMany(Keyed(std::string("seq") + mode, "a:b:c", mode), 7);
        // After c, index 2, comes (2 + 1) % 3 = 0, which is a again. The first pick is random, so
        // only the steps between neighbours are checked.
        for (std::size_t i = 1; i < chosen.size(); ++i) EXPECT_EQ(Index(chosen[i]), (Index(chosen[i - 1]) + 1) % 3) << mode;
    }
}

TEST_F(YHSound2DKeyedTest, NormalRandomUsesEveryVariant) {
    // With even odds, 30 picks miss one of three variants about once in 60,000 runs, so a failure
    // here points to the choice and not to chance.
    auto chosen = PlayMany(Keyed("rnd", "a:b:c", "NormalRandom"), 30);
    EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.end()).size(), 3u);
}

TEST_F(YHSound2DKeyedTest, AGivenIndexIsPlayedWithoutMovingTheRememberedOne) {
    SoundBaseInfo info = Keyed("seq", "a:b:c");
    YHSound2D::PlaySoundEffect(info);
    const int start = Index(Played("seq"));
    // If start is 0, this plays index 2 while the remembered index stays 0. The out-of-range 7
    // then falls back to the sequence and plays 1, not 0, which would follow 2.
    YHSound2D::PlaySoundEffect(info, (start + 2) % 3);
    EXPECT_EQ(Index(Played("seq")), (start + 2) % 3);
    YHSound2D::PlaySoundEffect(info, 7);  // out of range: the mode's rule
    EXPECT_EQ(Index(Played("seq")), (start + 1) % 3);
}

TEST_F(YHSound2DKeyedTest, AMutexRefusalLogsAndStillAdvancesTheVariant) {
    SoundBaseInfo blocker = Keyed("blocker", "a");
    SoundBaseInfo info = Keyed("seq", "a:b:c");
    // The list is parted by commas, and one playing key in it is enough to refuse; none was never
    // played and does not matter.
    info.MutexSoundID = "none,blocker";
    YHSound2D::PlaySoundEffect(info);
    const int start = Index(Played("seq"));
    YHSound2D::PlaySoundEffect(blocker);
    EXPECT_EQ(YHSound2D::PlaySoundEffect(info), -1);
    EXPECT_TRUE(logs.Contains("播放声音失败[被互斥掉了!]: seq"));
    YHSound2D::StopSoundEffect("blocker");
    YHSound2D::PlaySoundEffect(info);
    // If start is 0, the refused play used up index 1, so the next one that sounds is 2.
    EXPECT_EQ(Index(Played("seq")), (start + 2) % 3);
}

TEST_F(YHSound2DKeyedTest, MutexAndStopWithItsOwnKeyRestartsTheSound) {
    SoundBaseInfo info = Keyed("self", "a");
    // The key is in its own stop list, so the second play ends the first before it sounds, and the
    // key's record then holds the second id.
    info.MutexAndStopSoundID = "other,self";
    const int first = YHSound2D::PlaySoundEffect(info);
    const int second = YHSound2D::PlaySoundEffect(info);
    EXPECT_FALSE(YHSound2D::IsPlaySoundEffect(first));
    EXPECT_TRUE(YHSound2D::IsPlaySoundEffect("self"));
    EXPECT_EQ(YHSound2D::GetAudioInfo("self")->KeyEffectId, second);
}

TEST_F(YHSound2DKeyedTest, EmptyVariantsMissingClipsAndOneShotsGiveNoId) {
    // The list "a:" splits into a and an empty name; index 1 picks the empty one, so the play
    // fails.
    EXPECT_EQ(YHSound2D::PlaySoundEffect(Keyed("gap", "a:"), 1), -1);
    EXPECT_TRUE(logs.Contains("没有指定的音效资源-播放失败:gap"));
    EXPECT_EQ(YHSound2D::PlaySoundEffect(Keyed("lost", "zzz")), -1);
    EXPECT_TRUE(logs.Contains("未找到  Audio Clip :Audio/English/zzz 和 Audio/zzz"));
    // A one-shot returns -1 even though it sounds: it runs on the background source and leaves no
    // record, so it cannot be looked up by key afterwards.
    EXPECT_EQ(YHSound2D::PlaySoundEffectOneShot(Keyed("once", "a")), -1);
    EXPECT_EQ(player->BackgroundSource()->activeOneShots(), 1);
    EXPECT_EQ(YHSound2D::GetAudioInfo("once"), nullptr);
    EXPECT_FALSE(YHSound2D::IsPlaySoundEffect("once"));

    YHSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(YHSound2D::PlaySoundEffect(Keyed("muted", "a")), -1);
    EXPECT_EQ(YHSound2D::GetAudioInfo("muted"), nullptr);
}

TEST_F(YHSound2DKeyedTest, KeyOperationsActOnTheLastPlay) {
    YHSound2D::PlaySoundEffect(Keyed("k", "a"));
    YHSound2D::PauseEffect("k");
    EXPECT_TRUE(YHSound2D::GetAudioInfo("k")->IsPause);
    // A paused sound counts as not playing, so IsPause is needed to tell it from a stopped one.
    EXPECT_FALSE(YHSound2D::IsPlaySoundEffect("k"));
    YHSound2D::ResumeEffect("k");
    EXPECT_TRUE(YHSound2D::IsPlaySoundEffect("k"));
    YHSound2D::StopSoundEffect("k");
    EXPECT_FALSE(YHSound2D::IsPlaySoundEffect("k"));
    // Unknown keys are ignored and do not create a record.
    YHSound2D::StopSoundEffect("never");
    YHSound2D::PauseEffect("never");
    EXPECT_EQ(YHSound2D::GetAudioInfo("never"), nullptr);
}

// An empty component that gives the test something to start coroutines on.
class RoutineHost : public engine::Component {};

TEST_F(YHSound2DKeyedTest, FrameSteppedLoadsAndPlays) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    // The sample data is dropped again so that the stepped load has something to load, which the
    // log line below confirms.
    YHSound2D::LoadAudioClip("a")->UnloadAudioData();
    std::vector<std::string> loaded;
    auto remember = [&loaded](YHSound2D::AudioClipPtr clip) { loaded.push_back(clip ? clip->name() : "<none>"); };
    host->StartCoroutine(YHSound2D::LoadAudioClip("a", remember));
    // A missing clip still calls back, with a null pointer, so a waiting caller is not left
    // hanging.
    host->StartCoroutine(YHSound2D::LoadAudioClip("zzz", remember));
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"a", "<none>"}));
    EXPECT_TRUE(logs.Contains("Try Loading Data: Loaded  name: a"));

    // The -1 gives no index, so the mode picks the variant.
    host->StartCoroutine(YHSound2D::PlaySoundEffectAsync(Keyed("async", "b"), -1));
    host->StartCoroutine(YHSound2D::PlaySoundEffectAsync(Keyed("asyncLost", "zzz"), -1));
    SoundBaseInfo music = Keyed("bg", "c");
    host->StartCoroutine(YHSound2D::PlayBackgroundAsync(music));
    Step(2);
    EXPECT_TRUE(YHSound2D::IsPlaySoundEffect("async"));
    EXPECT_EQ(Played("async"), "b");
    EXPECT_TRUE(logs.Contains("未找到  Audio Clip :Audio/English/zzz 和 Audio/zzz"));
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "c");
    EXPECT_TRUE(player->BackgroundSource()->isPlaying());
}

TEST_F(YHSound2DKeyedTest, PositionalPlayUsesTheObjectsOwnSources) {
    auto* obj = engine::GameObject::Create("Emitter");
    auto* own = obj->AddComponent<engine::AudioSource>();
    YHSound2D::SetMuteSoundEffect(true);  // positional play ignores the effects switch
    SoundBaseInfo info = Keyed("pos", "a", "NoRepetitionRandom");
    info.Volume = 0.5f;
    // The distances go to the source as its minimum and maximum, and the last argument picks the
    // source: 0 is the one already on the object.
    YHSound2D::PlaySoundEffect3D(obj, info, 2.f, 20.f, 0);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_FLOAT_EQ(own->volume(), 0.5f);
    EXPECT_EQ(own->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(own->minDistance(), 2.f);
    EXPECT_FLOAT_EQ(own->maxDistance(), 20.f);

    YHSound2D::PlaySoundEffect3D(obj, info, 1.f, 10.f, 1);  // index == count: a new source
    auto sources = obj->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_TRUE(sources[1]->isPlaying());

    // There is no source 2, so both go on playing. Index 1 then stops the second, and -1 is
    // accepted too and stops the one still running.
    YHSound2D::StopSoundEffect3D(obj, 2);
    EXPECT_TRUE(sources[0]->isPlaying() && sources[1]->isPlaying());
    YHSound2D::StopSoundEffect3D(obj, 1);
    EXPECT_FALSE(sources[1]->isPlaying());
    YHSound2D::StopSoundEffect3D(obj, -1);
    EXPECT_FALSE(sources[0]->isPlaying());
}

}  // namespace
