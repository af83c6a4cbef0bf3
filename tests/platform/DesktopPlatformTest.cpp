/*
 * Sends numbered actions through NativeClass to a DesktopPlatform and checks its answers, its
 * callbacks and the files it keeps in the data folder. Make prepares the settings file and
 * installs a new platform, Ask reads an answer and Do sends an action without one. Callbacks
 * return as messages to a CallbackSink, so a test steps the engine before it reads them.
 */
#include <fstream>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "platform/NativeClass.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/platform/CallbackSink.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::DesktopPlatform;

class DesktopPlatformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sink = CallbackSink::Create();
    }
    // The platform is uninstalled and released while the engine is still up, since its callbacks
    // are delivered to engine objects.
    void TearDown() override {
        platform::Platform::Uninstall();
        desktop.reset();
        EngineTest::TearDown();
    }

    // Replaces the platform with one that reads the merged settings. Settings from an earlier call
    // in the same test stay in force: after a call with mediationReadySeconds 5, one that passes
    // only deviceId keeps the 5. With no settings the file is left alone, so the platform can
    // write its defaults.
    void Make(const engine::Json& settings = engine::Json::object()) {
        // Members merge into the file a previous run left.
        const auto file = dataDir / "platform_desktop.json";
        engine::Json merged = engine::Json::object();
        if (std::ifstream in(file); in) merged = engine::Json::parse(in, nullptr, false);
        for (auto it = settings.begin(); it != settings.end(); ++it) merged[it.key()] = it.value();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the constructor below reads it.
        if (!settings.empty()) std::ofstream(file) << merged.dump();
        platform::Platform::Uninstall();
        desktop.reset();
        desktop = std::make_shared<DesktopPlatform>(dataDir);
        platform::Platform::Install(desktop);
    }

    std::string Ask(int action, const std::string& param = "") {
        return bridge.CallStaticString("android_callaction_retstring", {action, param});
    }
    void Do(int action, const std::string& param = "") { bridge.CallStatic("android_callaction_void", {action, param}); }
    // The actions of the callbacks received so far.
    std::vector<std::string> Received() const { return sink->received; }

    platform::NativeClass bridge{"yh.utils.QZLibraryAndroidEngine"};
    std::shared_ptr<DesktopPlatform> desktop;
    CallbackSink* sink = nullptr;
};

TEST_F(DesktopPlatformTest, WritesDefaultSettingsAndReadsOverrides) {
    Make();
    std::ifstream in(dataDir / "platform_desktop.json");
    ASSERT_TRUE(in.good());
    const auto written = engine::Json::parse(in);
    EXPECT_EQ(written["channel"], "GOOGLE_PLAY");
    EXPECT_EQ(Ask(126), "GOOGLE_PLAY");

    Make({{"channel", "AUDIT"}, {"bannerWidth", 728}, {"bannerHeight", 90}, {"deviceId", "dev-1"}, {"consent", "yes"}});
    EXPECT_EQ(Ask(126), "AUDIT");
    EXPECT_EQ(Ask(102, "5"), "(728,90)");
    EXPECT_EQ(Ask(105), "dev-1");
    // Only the second digit carries the consent. "yes" has the wrong type for it, so the default 1
    // remains.
    EXPECT_EQ(Ask(138).substr(1), "1") << "a mistyped member keeps its default";
}

TEST_F(DesktopPlatformTest, MediationBecomesReadyOnUnscaledTime) {
    Make({{"mediationReadySeconds", 1.0}, {"adLoadSeconds", 1.0}});
    EXPECT_EQ(Ask(7050), "0");
    EXPECT_EQ(Ask(118), "0");
    // With the game clock stopped, readiness can come only from unscaled time. The mediation needs
    // 1 s and the ad another second after that, so 118 still answers 0 at 1.05 s and turns to 1 at
    // 2.1 s.
    engine::Time::SetTimeScale(0);
    StepSeconds(1.05f);
    EXPECT_EQ(Ask(7050), "1");
    EXPECT_EQ(Ask(118), "0");
    StepSeconds(1.05f);
    EXPECT_EQ(Ask(118), "1");
    EXPECT_EQ(Ask(52), "1");
}

TEST_F(DesktopPlatformTest, InterstitialStartsClosesOrFails) {
    Make({{"mediationReadySeconds", 0.5}, {"adLoadSeconds", 0.5}, {"interstitialSeconds", 2.0}});
    Do(31, "0");
    Step();
    // A callback is tag, parameter and action joined by #$#. Here the tag is 0, the parameter is
    // empty and 121 reports that no ad was ready.
    EXPECT_EQ(Received(), (std::vector<std::string>{"0#$##$#121"}));

    StepSeconds(1.05f);
    sink->received.clear();
    Do(31, "0");
    Step();
    EXPECT_EQ(Received(), (std::vector<std::string>{"0#$##$#119"}));
    EXPECT_EQ(Ask(118), "0") << "one ad on screen at a time";
    engine::Time::SetTimeScale(0);  // the game stops its clock while the ad is up
    // 1.9 s is just short of the 2 s the ad lasts, and the further 0.2 s passes it. The close
    // arrives although the game clock stands still.
    StepSeconds(1.9f);
    EXPECT_EQ(Received().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(Received(), (std::vector<std::string>{"0#$##$#119", "0#$##$#120"}));
}

TEST_F(DesktopPlatformTest, RewardedVideoStartsGrantsAndCloses) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        // The sink outlives the platform of the previous round, so its messages have to be
        // cleared.
        sink->received.clear();
        Make({{"mediationReadySeconds", 0.0}, {"adLoadSeconds", 0.0}, {"rewardedSeconds", 1.0}, {"rewardGranted", granted}});
        Step();
        Do(51, "coins");
        StepSeconds(1.1f);
        std::vector<std::string> expected{"0#$#coins#$#54"};
        // The grant arrives between start and close, and a refused reward leaves out just this
        // message.
        if (granted) expected.push_back("0#$#coins#$#53");
        expected.push_back("0#$#coins#$#55");
        EXPECT_EQ(Received(), expected);
    }
}

TEST_F(DesktopPlatformTest, BannerConsentBackKeyAndDeviceData) {
    Make({{"mediationReadySeconds", 0.0}});
    Step();
    EXPECT_EQ(Ask(57), "N");
    Do(7010);
    Do(12, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(Ask(57), "Y");
    Do(13);
    EXPECT_EQ(Ask(57), "N");
    Do(12, "5,-2,-1,0,0,,0,0");
    Do(35);
    Do(12, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(Ask(57), "N") << "a removed banner stays away";

    // The first digit tells whether the mediation has started, the second whether consent is
    // given. Refusing changes 11 to 10, and a new platform whose mediation needs 5 s answers 00.
    EXPECT_EQ(Ask(138), "11");
    Do(132, "0");
    EXPECT_EQ(Ask(138), "10");
    Make({{"mediationReadySeconds", 5.0}});
    EXPECT_EQ(Ask(138), "00") << "before the mediation starts; the refusal was kept";

    const std::string id = Ask(105);
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Ask(112), id);
    Make({{"deviceId", ""}});
    EXPECT_EQ(Ask(105), id) << "stable across runs";
    EXPECT_EQ(Ask(136, "2"), "Y");
    EXPECT_EQ(Ask(9999), "");

    Do(16);
    Step();
    EXPECT_EQ(Received().back(), "0#$##$#16");
    Do(1, "https://example.com/app?id=1|||1");
    // Only the part before ||| is opened as the address.
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/app?id=1");
    Do(133, "2");
    Do(124, "Rate,Like it?,market://x");
    EXPECT_TRUE(logs.Contains("haptic feedback 2"));
    EXPECT_TRUE(logs.Contains("rating prompt: Rate,Like it?,market://x"));
}

TEST_F(DesktopPlatformTest, AnswersEveryActionTheGameSends) {
    Make();
    const int voids[] = {1, 7, 12, 13, 16, 31, 35, 49, 50, 51, 123, 124, 132, 133, 137, 7010, 8001};
    const int questions[] = {52, 57, 102, 105, 106, 107, 112, 118, 126, 136, 138, 148, 3000, 7050};
    // Action 50 gets a complete reminder, because it expects fields separated by bars.
    for (int action : voids) Do(action, action == 50 ? "t|1|0|notifi.mp3" : "");
    for (int action : questions) {
        SCOPED_TRACE(action);
        EXPECT_NE(Ask(action, action == 102 ? "5" : ""), "");
    }
    // An action the bridge does not handle would leave this log entry, as 4242 does below.
    EXPECT_EQ(logs.Count("unknown bridge"), 0) << logs.Dump();
    Do(4242);
    EXPECT_EQ(logs.Count("unknown bridge action 4242"), 1);
}

TEST_F(DesktopPlatformTest, RemindersAreKeptInTheDataFolder) {
    Make();
    // The last three fields are seconds, the clear flag and the sound, and whatever stands before
    // them is the text. That is why "Come back|soon" keeps its bar. An entry whose seconds are no
    // number, or with too few fields, is dropped.
    Do(50, "Come back|soon|86400|0|notifi.mp3");
    Do(50, "Lunch|3600|0|notifi.mp3");
    Do(50, "broken|x|0|notifi.mp3");
    Do(50, "no fields");
    auto list = desktop->bridge().reminders();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "Come back|soon");
    EXPECT_EQ(list[0].seconds, 86400);
    EXPECT_EQ(list[0].sound, "notifi.mp3");
    EXPECT_EQ(list[1].text, "Lunch");

    Do(50, "Only|60|1|");
    list = desktop->bridge().reminders();
    ASSERT_EQ(list.size(), 1u) << "clearAll drops the earlier ones";
    EXPECT_EQ(list[0].text, "Only");

    Do(49);
    EXPECT_TRUE(desktop->bridge().reminders().empty());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "platform_reminders.json"));
}

}  // namespace
