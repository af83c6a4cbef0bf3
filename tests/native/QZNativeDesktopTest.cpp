/*
 * Runs the bridge against DesktopPlatform instead of the recording fake, so the answers come from
 * the platform's own code. SetUp installs the platform after the base fixture is up;
 * WaitForMediation then moves time past the point where consent becomes readable.
 */
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/native/NativeTestBase.h"

namespace {

using TARVI::GDPRConsentStatus;

// The game's bridge against the desktop platform side it runs with.
class QZNativeDesktopTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        desktop = std::make_shared<platform::DesktopPlatform>(dataDir / "desktop");
        platform::Platform::Install(desktop);
    }
    // The extra 0.1 s puts the clock clearly past the ready time, so rounding over many steps
    // cannot leave it just short.
    void WaitForMediation() { StepSeconds(desktop->bridge().settings().mediationReadySeconds + 0.1f); }

    std::shared_ptr<platform::DesktopPlatform> desktop;
};

TEST_F(QZNativeDesktopTest, AnswersReadAsTheGameExpects) {
    EXPECT_EQ(Bridge()->GetGDPRAdsConsent(), GDPRConsentStatus::SDK_NOT_INITIALIZED);
    WaitForMediation();
    EXPECT_EQ(Bridge()->GetGDPRAdsConsent(), GDPRConsentStatus::HAS_USER_CONSENT);
    Bridge()->SetGDPRAdsConsent(false);
    EXPECT_EQ(Bridge()->GetGDPRAdsConsent(), GDPRConsentStatus::NO_USER_CONSENT);

    EXPECT_EQ(Bridge()->GetBannerRealSize('5'), engine::Vector2(320, 50));
    EXPECT_FALSE(Bridge()->GetDeviceUID().empty());
    EXPECT_EQ(Bridge()->GetChannelName(), "GOOGLE_PLAY");
    EXPECT_FALSE(Bridge()->GetDeviceOSFullname().empty());

    Bridge()->Start("com.ploom.marrowvale");
    Bridge()->StartBanner();
    Bridge()->ShowBanner("", '5', -2, -1);
    EXPECT_TRUE(Bridge()->IsBannerReallyVisible());
    Bridge()->HideBanner();
    EXPECT_FALSE(Bridge()->IsBannerReallyVisible());
    EXPECT_EQ(logs.Count("unknown bridge"), 0) << logs.Dump();
}

TEST_F(QZNativeDesktopTest, RemindersAreKeptWithTheirDueTimes) {
    Bridge()->ClearAllLocalNotifications();
    Bridge()->AddCommonLocalNotifications("See you|tomorrow", "Noon", "Evening");
    const auto reminders = desktop->bridge().reminders();
    ASSERT_EQ(reminders.size(), 7u);
    // The text's own bar survives although bars also separate the fields: the reminder travels as
    // "See you|tomorrow|86400|0|notifi.mp3".
    EXPECT_EQ(reminders[0].text, "See you|tomorrow");
    // 86400 is the daytime wait, used from 06:00 until 23:00 local time, so this needs a clock
    // inside those hours.
    EXPECT_EQ(reminders[0].seconds, 86400);
    EXPECT_EQ(reminders[0].sound, "notifi.mp3");
    EXPECT_EQ(reminders[0].dueUnixSeconds, engine::WallClock::NowUnixSeconds() + 86400);
    EXPECT_EQ(reminders[6].text, "Evening");
    Bridge()->ClearAllLocalNotifications();
    EXPECT_TRUE(desktop->bridge().reminders().empty());
}

}  // namespace
