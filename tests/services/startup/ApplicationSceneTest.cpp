// The game's start-up from its root object: the fixed order, the remote A/B configuration
// (at once or 3 s later), the hand-over to the loading window, a second root, focus and
// the back key; and the A/B grouping that is compiled in but off.
#include <algorithm>

#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "native/sound/YHSound2D.h"
#include "services/ads/CrossPromoView.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/GdprInit.h"
#include "services/startup/AbTest.h"
#include "services/startup/ApplicationScene.h"
#include "tests/services/tracking/TrackingFixture.h"
#include "ui/UIManager.h"
#include "ui/views/LoadingView.h"

namespace {

using engine::PlayerPrefs;

// Boots the game's root object against a fake platform that records calls, then checks what
// start-up left behind: the order of platform calls, the static configuration, and the records
// held or queued. Start-up reads the stored remote values while the component is being added, so a
// test seeds them before Boot. Time then moves only through Step and StepSeconds, which is how the
// delayed paths are reached.
class ApplicationSceneTest : public TrackingTest {
protected:
    // The base set-up runs first, as the rest builds on it. The timing values and flags are
    // statics that outlive a test, so they are put back each time; 22 s and level 3 also differ
    // from the remote 30 and 5, which shows whether a remote value was applied.
    void SetUp() override {
        TrackingTest::SetUp();
        GdprInit::Reset();
        ConstantDefine::InterstitialCooldown = 22.f;
        ConstantDefine::InterstitialStartLevel = 3;
        PlayerData::reward_level = PlayerData::change_body_normal_level = PlayerData::change_body_normal_level_win = false;
        YHSound2D::isLoadFromResources = false;
        SetOnline(false);  // the start-up's own events wait in the offline queue
        fake->SetAnswer(126, "GOOGLE_PLAY");
    }
    // The first test switches the system language to Chinese; without this reset it would carry
    // over into later tests.
    void TearDown() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        TrackingTest::TearDown();
    }

    // Stores each value as text under the rmtcfg_ prefix and sets the mark that the configuration
    // is ready. An empty list still sets the mark, so start-up takes the immediate path and no
    // delayed step falls into the test.
    static void RemoteValues(std::initializer_list<std::pair<const char*, const char*>> values) {
        PlayerPrefs::SetInt("rmtcfg_inited", 1);
        for (auto& [key, value] : values) PlayerPrefs::SetString(std::string("rmtcfg_") + key, value);
    }
    // Runs no frame: whatever a caller sees right after Boot was done inside the creation
    // callback.
    ApplicationScene* Boot() {
        auto* root = engine::GameObject::Create("Root")->AddComponent<ApplicationScene>();
        engine::Debug::SetEnabled(true);  // the start-up turned the log off
        return root;
    }
    // Position of the first platform call that matches, or -1.
    int CallIndex(const std::function<bool(const platform::FakePlatform::Call&)>& match) {
        const auto& calls = fake->calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (match(calls[i])) return static_cast<int>(i);
        }
        return -1;
    }
    int ActionIndex(int action) {
        // IsBridge is tested first, so action() is read from bridge calls only.
        return CallIndex([action](const platform::FakePlatform::Call& c) { return c.IsBridge() && c.action() == action; });
    }
    int SignInIndex() {
        return CallIndex([](const platform::FakePlatform::Call& c) { return c.method == "authenticate"; });
    }
};

TEST_F(ApplicationSceneTest, StartUpRunsOnceInItsFixedOrderWithinTheCreationFrame) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    RemoteValues({{"confversion", "1092"}, {"interstitial_timer", "30"}, {"min_level_interstitial", "5"}});
    ApplicationScene* root = Boot();

    // Within the creation callback, before any frame ran.
    EXPECT_EQ(root->gameObject()->name(), "_QZLibraryEngine_");
    EXPECT_TRUE(TARVI::QZNative::Instance()->s_started);
    // Simplified Chinese from the system is stored in the settings as plain Chinese.
    EXPECT_EQ(SettingReader::ScriptableObject()->Language, engine::SystemLanguage::Chinese);
    const int signIn = SignInIndex(), nativeVersion = ActionIndex(136), banner = ActionIndex(7010);
    // This one check covers all three positions. A missing call gives -1, and with signIn at 0 or
    // more a -1 in either of the others fails one of the two comparisons below.
    ASSERT_GE(signIn, 0);
    EXPECT_LT(signIn, nativeVersion);
    EXPECT_LT(nativeVersion, banner);
    // Remote A/B configuration at once: version, flags, timing, data and the tracker with its login.
    EXPECT_EQ(CopperHearthHelper::remotVer, "1092");
    // Version 1092 switches on this flag and leaves reward_level off; 1091, used in the next test,
    // switches on reward_level.
    EXPECT_TRUE(PlayerData::change_body_normal_level);
    EXPECT_FALSE(PlayerData::reward_level);
    EXPECT_FLOAT_EQ(ConstantDefine::InterstitialCooldown, 30.f);
    EXPECT_EQ(ConstantDefine::InterstitialStartLevel, 5);
    EXPECT_TRUE(PlayerData::IsInit);
    EXPECT_TRUE(PreloadResourceData::IsInit);
    ASSERT_TRUE(CopperHearthHelper::Instance);
    // The login waits until the consent probe has answered.
    EXPECT_TRUE(QueuedRecords().empty());
    // The login is neither lost nor queued: the gate holds exactly one entry until consent is
    // known.
    EXPECT_EQ(ConsentGate::HeldCount(), 1u);
    EXPECT_NE(ScenesApiManager::Instance, nullptr);
    EXPECT_TRUE(CrossPromoView::Instance);
    EXPECT_TRUE(YHSound2D::isLoadFromResources);
    EXPECT_NE(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
    EXPECT_NE(UIManager::GetWindow<LoadingView>(), nullptr);

    // A second root object destroys itself (its error line falls in the silenced log) and
    // starts nothing again.
    engine::Ref<ApplicationScene> second = engine::GameObject::Create("Root again")->AddComponent<ApplicationScene>();
    engine::Debug::SetEnabled(true);
    Step(2);
    // A Ref reads as false once its object is destroyed; a raw pointer would dangle here instead.
    EXPECT_FALSE(second);
    EXPECT_EQ(fake->CountAction(7010), 1);
    EXPECT_EQ(fake->CountAction(136), 1);
    // Still one held login: a second one would mean that the tracker had been started twice.
    EXPECT_EQ(ConsentGate::HeldCount(), 1u);
    EXPECT_EQ(YHApplication::AppInstance().get(), root);

    fake->SetAnswer(138, "11");  // the platform side reports consent at the next poll
    // Slightly more than a second, so that a consent poll falls inside the step. The released
    // login then lands in the queue because SetUp went offline.
    StepSeconds(1.1f);
    EXPECT_EQ(ConsentGate::HeldCount(), 0u);
    ASSERT_EQ(QueuedRecords().size(), 1u);
    EXPECT_EQ(QueuedRecords()[0]["$action"], "$login");
    EXPECT_EQ(QueuedRecords()[0]["$conf_version"], "1092");
}

TEST_F(ApplicationSceneTest, RemoteConfigurationNotReadyIsAppliedThreeSecondsLater) {
    // The values are written without the rmtcfg_inited mark, which is what sends start-up down the
    // delayed path.
    PlayerPrefs::SetString("rmtcfg_confversion", "1091");
    PlayerPrefs::SetString("rmtcfg_interstitial_timer", "40");
    Boot();
    // 2.9 s stops just short of the 3 s delay; the 0.2 s further down brings the total to 3.1 s
    // and crosses it.
    StepSeconds(2.9f);
    EXPECT_EQ(CopperHearthHelper::remotVer, "");
    EXPECT_FALSE(PlayerData::reward_level);
    EXPECT_FLOAT_EQ(ConstantDefine::InterstitialCooldown, 22.f);
    // The tracker too waits for the configuration, so its login can carry the version.
    EXPECT_FALSE(CopperHearthHelper::Instance);
    StepSeconds(0.2f);
    EXPECT_EQ(CopperHearthHelper::remotVer, "1091");
    EXPECT_TRUE(PlayerData::reward_level);
    EXPECT_FLOAT_EQ(ConstantDefine::InterstitialCooldown, 40.f);
    EXPECT_TRUE(CopperHearthHelper::Instance);
}

TEST_F(ApplicationSceneTest, TheVersionInForceComesFromTheFirstUsableValue) {
    struct Case {
        int conf, last, version;
    };
    // 1092 is taken directly. 1094, 1095, 1089 and 0 in first place give way to the last version,
    // so 1094/1091 yields 1091 and 1095/1090 yields 1090. With 0 in both places the result is the
    // default, 1094.
    for (const Case& c : {Case{1092, 1091, 1092}, Case{1094, 1091, 1091}, Case{0, 0, 1094}, Case{1095, 1090, 1090}, Case{1089, 1094, 1094}}) {
        EXPECT_EQ(ApplicationScene::ChooseConfVersion(c.conf, c.last), c.version) << c.conf << "/" << c.last;
    }
    // The flag starts as true so that a change can be seen: 1095 and 0 leave it alone, while 1094
    // clears it.
    PlayerData::change_body_normal_level_win = true;
    CommonHelper::SetABTestData(1095);
    CommonHelper::SetABTestData(0);
    EXPECT_TRUE(PlayerData::change_body_normal_level_win);
    CommonHelper::SetABTestData(1094);
    EXPECT_FALSE(PlayerData::change_body_normal_level_win);
}

TEST_F(ApplicationSceneTest, MissingOrUnreadableTimingValuesKeepTheBuiltInOnes) {
    // The packaged defaults name neither key; the remote values are not numbers.
    RemoteValues({{"interstitial_timer", "soon"}, {"min_level_interstitial", "3.5"}, {"confversion", "abc"}});
    Boot();
    EXPECT_FLOAT_EQ(ConstantDefine::InterstitialCooldown, 22.f);
    EXPECT_EQ(ConstantDefine::InterstitialStartLevel, 3);
    // An unreadable version ends at the same default as 0/0 in the test above.
    EXPECT_EQ(CopperHearthHelper::remotVer, "1094");
}

TEST_F(ApplicationSceneTest, TheClearCountIsResetUnlessALoopWasFinished) {
    // 240 and 241 sit on either side of the limit: at 240 the clear count of 2 goes back to 0, at
    // 241 it stays.
    for (int maxLevel : {240, 241}) {
        SCOPED_TRACE(maxLevel);
        PlayerData::Init();
        PlayerData::SetMaxUnlockLevel(maxLevel);
        PlayerData::SetLevelClearCount(2);
        // A plain local object, not added to a game object, so InitData is called by itself
        // without the rest of start-up.
        ApplicationScene scene;
        scene.InitData();
        EXPECT_EQ(PlayerData::LevelClearCount(), maxLevel > 240 ? 2 : 0);
    }
}

TEST_F(ApplicationSceneTest, FocusClearsRemindersAndLosingItSchedulesThem) {
    RemoteValues({});
    Boot();
    Step();
    // Drops the calls made by start-up, so the counts below belong to the focus change alone.
    fake->ClearCalls();
    engine::Engine::SetApplicationFocus(false);
    Step();
    auto actions = fake->Actions();
    // Must stop the test when the list is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(actions.empty());
    // 49 comes ahead of the seven 50s. In the other order the clearing would remove the reminders
    // just scheduled. Gaining focus sends 49 once and no 50.
    EXPECT_EQ(actions.front(), 49);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 50), 7);

    fake->ClearCalls();
    engine::Engine::SetApplicationFocus(true);
    Step();
    actions = fake->Actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 49), 1);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 50), 0);
}

TEST_F(ApplicationSceneTest, ReleasingTheBackKeyAsksThePlatformSide) {
    RemoteValues({});
    Boot();
    Step();
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Step();
    // Pressing the key alone sends nothing; the request goes out on release.
    EXPECT_EQ(fake->CountAction(16), 0);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(fake->CountAction(16), 1);
    EXPECT_EQ(fake->BridgeCalls(16)[0].param(), "");
}

TEST_F(ApplicationSceneTest, AbGroupingIsOffAsBuiltAndGroupsByDeviceIdWhenOn) {
    AbTest::InstallInit();
    AbTest::LoginInit();
    // With grouping off, neither call leaves a mark or a version behind.
    EXPECT_FALSE(PlayerPrefs::HasKey(AbTest::MARK_KEY));
    EXPECT_EQ(AbTest::confVersion, "");
    EXPECT_EQ(AbTest::ASCIIToChar(96), "a");
    // Codes outside the lower-case letters, 97 to 122, fall back to "a"; 99 lies inside and gives
    // "c".
    EXPECT_EQ(AbTest::ASCIIToChar(123), "a");
    EXPECT_EQ(AbTest::ASCIIToChar(99), "c");

    struct Case {
        bool marked;
        std::vector<float> groups;
        const char* type;
        const char* conf;
    };
    // The letter is "a" plus the conf number: 1 is b, 2 is c, 3 is d. For a marked install with
    // three groups, 10 leaves remainder 1, hence b; with shares of 5 and 95 percent it lands in
    // the second group, also b. Unmarked installs get the number after the last group: 3 for three
    // groups, 2 for two.
    for (const Case& c : {Case{true, {3}, "b", "1"}, Case{false, {3}, "d", "3"}, Case{true, {0.05f, 0.95f}, "b", "1"},
                          Case{false, {0.5f, 0.5f}, "c", "2"}}) {
        AbTest::Reset();
        AbTest::IsOpenABTest = true;
        AbTest::GroupNumProbability = c.groups;
        // The mark lives in PlayerPrefs; left over from a marked case, it would make the following
        // unmarked case count as marked.
        PlayerPrefs::DeleteKey(AbTest::MARK_KEY);
        if (c.marked) AbTest::InstallInit();
        AbTest::LoginInit();  // the device id ends in 00000a: 10
        EXPECT_EQ(AbTest::ABTYPE, c.type);
        EXPECT_EQ(AbTest::confVersion, c.conf);
    }
}

}  // namespace
