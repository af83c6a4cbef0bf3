// The analytics wrappers on the desktop platform side: each SDK stand-in starts and takes
// the events the wrappers send, so the desktop game runs them as a phone would.
#include <fstream>
#include <memory>

#include "engine/core/Json.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/FacebookEventHelper.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "services/consent/GdprInit.h"
#include "tests/support/EngineTest.h"

namespace {

class DesktopAnalyticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The timing file is written before the platform is built over the same directory, so the
        // platform cannot be made without it.
        std::ofstream(dataDir / "platform_desktop.json") << engine::Json{{"mediationReadySeconds", 0.5}, {"analyticsReadySeconds", 1}}.dump();
        desktop = std::make_shared<platform::DesktopPlatform>(dataDir);
        platform::Platform::Install(desktop);
        GdprInit::GDPRChecked = true;
    }
    // Undoes SetUp in reverse order: the platform is uninstalled and released before the base
    // fixture, which supplies dataDir, is torn down.
    void TearDown() override {
        platform::Platform::Uninstall();
        desktop.reset();
        EngineTest::TearDown();
    }
    int SentCount(const std::string& sdk, const std::string& what) const {
        int n = 0;
        // The comparison yields 0 or 1, so n grows by one for an entry whose SDK and event name
        // both match.
        for (const auto& s : desktop->analytics().sent()) n += s.sdk == sdk && s.what == what;
        return n;
    }

    std::shared_ptr<platform::DesktopPlatform> desktop;
};

TEST_F(DesktopAnalyticsTest, WrappersStartAndSendThroughTheStandIns) {
    AdjustEventHelper::Init("", "k7w2m9q4x1cz");
    FacebookEventHelper::Init();
    GameAnalyticsHelper::SetGameAnalyticsConfig("", "", "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef01234567");
    GameAnalyticsHelper::Init();
    // Tracked before any SDK has started, so the wrapper has to hold the event; the counts of 0
    // and then 1 below follow this one call.
    GameAnalyticsHelper::TrackLevelEvent(1, 3, 0);
    StepSeconds(1.2f);  // the mediation is ready after 0.5 s; the wrappers test every second
    EXPECT_TRUE(desktop->analytics().adjustStarted());
    EXPECT_TRUE(AdjustEventHelper::IsInitialized());
    EXPECT_TRUE(desktop->analytics().facebookInitialized());
    EXPECT_EQ(SentCount("Facebook", "activateApp"), 1);  // after the start's answer
    EXPECT_EQ(SentCount("GameAnalytics", "trackLevelEvent"), 0) << "its SDK is not ready yet";

    // The test now stands at 1.2 + 1 = 2.2 s. The count rises to 1 without another track call,
    // which shows that the held event was sent, and sent once.
    StepSeconds(1.f);
    EXPECT_TRUE(desktop->analytics().gameAnalyticsInitialized());
    EXPECT_EQ(SentCount("GameAnalytics", "trackLevelEvent"), 1);
    // With the SDK ready the event goes out within the call; no frame is stepped before the count
    // is read.
    GameAnalyticsHelper::TrackLevelEvent(2, 3, 0);
    EXPECT_EQ(SentCount("GameAnalytics", "trackLevelEvent"), 2);

    // One purchase leaves two records, the callback parameter and the event itself.
    AdjustEventHelper::TrackPurchaseEvent(0.99, "USD", "");
    EXPECT_EQ(SentCount("Adjust", "trackEvent"), 1);
    EXPECT_EQ(SentCount("Adjust", "addSessionCallbackParameter"), 1);
    // The first activation came from the start, so this call must add exactly one to reach 2.
    FacebookEventHelper::Instance->OnApplicationPause(true);
    EXPECT_EQ(SentCount("Facebook", "activateApp"), 2);
    EXPECT_EQ(logs.Count("k7w2m9q4x1cz"), 0) << "the app token is not logged";
}

}  // namespace
