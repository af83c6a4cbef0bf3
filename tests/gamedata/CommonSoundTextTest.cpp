/*
 * Drives the text, sound, music, haptics and prompt helpers against a fake platform and generated
 * audio clips. The fixture installs the fake, writes five clips and creates the sound player, and
 * the tests then call Common, CommonHelper or Voice. Results are read from the side that shows the
 * effect: the returned handle, the log, the background source, the stored preferences or the calls
 * the fake recorded.
 */
#include <memory>

#include "base/SettingReader.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PlayerData.h"
#include "gamedata/Voice.h"
#include "gamedata/tables/SoundTemplate.h"
#include "gamedata/tables/StringsTemplate.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/native/sound/SoundFixture.h"

namespace {

class CommonSoundTextTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        fake = std::make_shared<platform::FakePlatform>();
        platform::Platform::Install(fake);
        // The clips go straight under Audio/, not under Audio/English/, so playing them relies on
        // the lookup accepting the plain path.
        for (const char* clip : {"bg", "win", "lose", "hit", "gold"}) WriteClip(std::string("Audio/") + clip, 5.0);
        player = CreatePlayer();
    }
    void TearDown() override {
        // The platform installed on top of the sound fixture is removed before the fixture itself
        // is torn down.
        platform::Platform::Uninstall();
        fake.reset();
        SoundFixture::TearDown();
    }
    static void SetLanguage(engine::SystemLanguage language) { SettingReader::ScriptableObject()->Language = language; }
    engine::AudioSource* Music() const { return player->BackgroundSource(); }

    // Kept beside the installed platform so that tests can set answers and read recorded calls.
    std::shared_ptr<platform::FakePlatform> fake;
    YHSound2D* player = nullptr;
};

TEST_F(CommonSoundTextTest, TextsFollowTheLanguageWithEnglishWhenTheColumnIsEmpty) {
    const StringsTemplate* error = StringsTemplate::Tem("ui_error_3");
    const StringsTemplate* reminder = StringsTemplate::Tem("thirdday");
    ASSERT_TRUE(error && reminder);
    // The French case for this row tests the fallback only while its French column is empty, so a
    // filled column stops the test here.
    ASSERT_TRUE(error->text_fr.empty());
    struct Case {
        engine::SystemLanguage language;
        const StringsTemplate* row;
        // Refers to the text inside the table row, so a case is valid only as long as that row
        // lives.
        const std::string& expected;
    };
    // French gives English for error, whose French text is empty, but French for reminder. Arabic
    // and Spanish give reminder's English text.
    const Case cases[] = {
        {engine::SystemLanguage::English, error, error->text_en},
        {engine::SystemLanguage::Chinese, error, error->text_zh},
        {engine::SystemLanguage::French, error, error->text_en},
        {engine::SystemLanguage::French, reminder, reminder->text_fr},
        {engine::SystemLanguage::ChineseTraditional, reminder, reminder->text_cht},
        {engine::SystemLanguage::Portuguese, reminder, reminder->text_br},
        {engine::SystemLanguage::Japanese, reminder, reminder->text_jp},
        {engine::SystemLanguage::Arabic, reminder, reminder->text_en},
        {engine::SystemLanguage::Spanish, reminder, reminder->text_en},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(Common::GetString(c.row->key), c.expected) << engine::SystemLanguageName(c.language) << " " << c.row->key;
    }
    // If both texts were equal, the French case would also pass on a wrong fallback to English.
    EXPECT_NE(reminder->text_fr, reminder->text_en);
    EXPECT_EQ(Common::GetString("no such key"), "");
}

TEST_F(CommonSoundTextTest, InstantiateDumpFillsTheAtNamedTexts) {
    WriteFile("UI/Dump.json", R"({"name": "Dump", "children": [
        {"name": "@ui_error_3", "active": false, "components": [{"type": "Text", "fields": {"text": "x"}}]},
        {"name": "Plain", "components": [{"type": "Text", "fields": {"text": "kept"}}]}]})");
    auto* parent = engine::GameObject::Create("Parent");
    engine::GameObject* dump = Common::InstantiateDump("UI/Dump", parent->transform());
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(dump->transform()->parent(), parent->transform());
    // The argument true includes inactive objects; the first child is switched off and would
    // otherwise be missing from the count of two.
    auto texts = dump->GetComponentsInChildren<engine::Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    // The key is the whole name, '@' included, which no row has.
    EXPECT_EQ(texts[0]->text(), "");
    EXPECT_EQ(texts[1]->text(), "kept");
    EXPECT_EQ(Common::InstantiateDump("UI/Missing", parent->transform()), nullptr);
}

TEST_F(CommonSoundTextTest, EffectsSwitchedOffGiveMinusOneWithoutALog) {
    Voice::SetVoice(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("GameSetting_voice"), "0");
    EXPECT_EQ(Common::PlaySoundEffect("Common:hit"), -1);
    // With effects off, even an unknown key returns -1 without a warning. The same call after
    // SetVoice(true) logs the missing key, so the switch must be tested before that report.
    EXPECT_EQ(Common::PlaySoundEffect("Common:nothing"), -1);
    EXPECT_EQ(logs.Count(engine::LogType::Warning), 0);
    Voice::SetVoice(true);
    EXPECT_EQ(Common::PlaySoundEffect("Common:nothing"), -1);
    EXPECT_TRUE(logs.Contains("not found SoundEffect key:Common:nothing"));
}

TEST_F(CommonSoundTextTest, GoldRefusesItselfWhileSoundingAndHitOverlaps) {
    const int gold = Common::PlaySoundEffect("Common:gold");
    // A started effect returns a handle of at least 1025, which cannot be mistaken for the -1 of a
    // refusal.
    EXPECT_GE(gold, 1025);
    EXPECT_EQ(Common::PlaySoundEffect("Common:gold"), -1);
    EXPECT_TRUE(logs.Contains("播放声音失败[被互斥掉了!]: Common:gold"));
    // Unlike gold, hit may overlap itself: the second call gets its own handle and both are still
    // sounding.
    const int hit = Common::PlaySoundEffect("Common:hit");
    const int hitAgain = Common::PlaySoundEffect("Common:hit");
    EXPECT_TRUE(Common::IsPlaySoundEffect(hit) && Common::IsPlaySoundEffect(hitAgain));
    EXPECT_FLOAT_EQ(YHSound2D::FindEffect(hit)->Source->volume(), 0.6f);

    // The helper takes the bare name, while the check that follows finds the same sound under its
    // full key, Common:gold. Stopping it also ends the refusal, so it can be played again.
    CommonHelper::StopAudio("gold");
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:gold"));
    CommonHelper::StopAudio("win");  // never played: nothing
    CommonHelper::PlayAudio("gold");
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:gold"));
}

TEST_F(CommonSoundTextTest, AMissingClipLogsBothPaths) {
    SoundTemplate row;
    row.key = "Common:custom";
    // The path is built from Name and not from key: nowhere becomes Audio/English/nowhere and then
    // Audio/nowhere. Handing the row over directly avoids the need for a table entry.
    row.Name = "nowhere";
    EXPECT_EQ(Common::PlaySoundEffect(row.key, 0.f, false, 1.f, false, &row), -1);
    EXPECT_TRUE(logs.Contains("未找到  Audio Clip :Audio/English/nowhere 和 Audio/nowhere"));
}

TEST_F(CommonSoundTextTest, MusicPausesAndResumesWithTheSwitchAndRestartsAfterAStop) {
    Voice::PlayBgMusic();
    ASSERT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->clip()->name(), "bg");
    // Moves playback past the start, so that resuming at the old position and restarting from zero
    // can be told apart.
    StepSeconds(1.f);
    Voice::SetMusic(false, true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("GameSetting_music"), "0");
    EXPECT_TRUE(Music()->isPaused());
    const float at = Music()->time();
    Voice::PlayBgMusic();  // the switch is off
    EXPECT_TRUE(Music()->isPaused());
    Voice::SetMusic(true, true);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FLOAT_EQ(Music()->time(), at);

    // A stop gives up the position that a pause keeps, so the next play begins again and its time
    // is below the remembered one.
    Voice::StopBackMusic();
    EXPECT_FALSE(Music()->isPlaying());
    Voice::PlayBgMusic();
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_LT(Music()->time(), at);
}

TEST_F(CommonSoundTextTest, BackgroundWithAnUnknownKeyLogsAndKeepsTheMusic) {
    Common::PlayBackground("Common:bg");
    Common::PlayBackground("Common:nothing");
    EXPECT_TRUE(logs.Contains("not found SoundEffect key:Common:nothing"));
    // The failed request must not replace the remembered track name or silence the track that is
    // playing.
    EXPECT_EQ(YHSound2D::LastPlayingBgMusicName(), "bg");
    EXPECT_TRUE(Music()->isPlaying());
}

TEST_F(CommonSoundTextTest, HapticsOnlyWhileVibrationIsOn) {
    PlayerData::SetIsShake(false);
    CommonHelper::Vibrate(2);
    // With vibration off, the request does not reach the platform at all; with it on, the number
    // is passed as text, so 3 arrives as "3".
    EXPECT_EQ(fake->CountAction(133), 0);
    PlayerData::SetIsShake(true);
    CommonHelper::Vibrate(3);
    ASSERT_EQ(fake->CountAction(133), 1);
    EXPECT_EQ(fake->BridgeCalls(133)[0].param(), "3");
    // Switching touch feedback on sends a haptic of its own with 1, hence the check of the last
    // recorded call.
    Voice::SetTouchFeedback(true);
    EXPECT_EQ(fake->BridgeCalls(133).back().param(), "1");
}

TEST_F(CommonSoundTextTest, RatingAndNotificationPromptsOncePerInstall) {
    EXPECT_TRUE(Common::ShowFirstTimeRate());
    EXPECT_TRUE(Common::RegisterNotification());
    EXPECT_FALSE(Common::ShowFirstTimeRate());
    engine::PlayerPrefs::CloseWithoutSaving();  // a restart: only saved state survives
    EXPECT_FALSE(Common::ShowFirstTimeRate());
    EXPECT_FALSE(Common::RegisterNotification());
    // Three calls for the rating prompt and two for the notification lead to one platform call
    // each.
    ASSERT_EQ(fake->CountAction(124), 1);
    // The parameter starts with a comma, so the field before the message is empty.
    EXPECT_EQ(fake->BridgeCalls(124)[0].param(), "," + Common::RATE_MESSAGE + "," + Common::RATE_URL);
    EXPECT_EQ(fake->CountAction(123), 1);
}

TEST_F(CommonSoundTextTest, ChannelTests) {
    struct Case {
        const char* channel;
        bool audit;
        bool iapDisabled;
    };
    // The two checks are not the same test: an empty channel is no audit package, yet purchases
    // are disabled for it.
    for (const Case& c : {Case{"AUDIT", true, true}, Case{"TELECOM", true, true}, Case{"GOOGLE_PLAY", false, false},
                          Case{"HUAWEI", false, false}, Case{"", false, true}}) {
        // The answer changes on each round, so both checks must ask the platform again instead of
        // keeping the first channel.
        fake->SetAnswer(126, c.channel);
        EXPECT_EQ(Common::IsAuditPackage(), c.audit) << c.channel;
        EXPECT_EQ(Common::IsIapDisabled(), c.iapDisabled) << c.channel;
    }
}

}  // namespace
