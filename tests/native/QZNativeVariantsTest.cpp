/*
 * Runs the iOS and H5 variants of the native bridge directly and pins what each one answers and
 * what it sends. Recording sits on top of a variant, notes an action with its parameter string and
 * passes the call on, so a test can compare the whole list of sends in order. Both transport tests
 * also expect fake->calls() to stay empty, which shows that the installed platform is not reached.
 * The H5 tests lean on the static WebGL_Platform and the stored H5_DEVICE_ID, so the order of
 * their steps matters.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative_H5.h"
#include "native/QZNative_IOS.h"
#include "tests/native/NativeTestBase.h"

namespace {

using TARVI::GDPRConsentStatus;

// What a variant hands to its own transport, which on these platforms reaches nothing.
template <class Variant>
class Recording : public Variant {
public:
    std::vector<std::pair<int, std::string>> sent;
    void CallAction_Void(int action, const std::string& param) override {
        sent.emplace_back(action, param);
        Variant::CallAction_Void(action, param);
    }
};

class QZNativeVariantsTest : public NativeTestBase {};

TEST_F(QZNativeVariantsTest, IosTransportReachesNothingAndAnswersUnknown) {
    Recording<TARVI::QZNative_IOS> ios;
    // Calls through this base reference still land in Recording's override by virtual dispatch, so
    // ios.sent fills up while q is used.
    TARVI::QZNative_IOS& q = ios;
    EXPECT_EQ(q.CallAction_Retstr(105, ""), "unknown");
    EXPECT_EQ(q.GetDeviceUID(), "unknown");
    EXPECT_EQ(q.GetDeviceOSFullname(), "unknown");
    EXPECT_FALSE(q.IsInterstitialReady());
    EXPECT_FALSE(q.IsRewardedVideoReady(false, ""));
    EXPECT_FALSE(q.IsBannerReallyVisible());
    EXPECT_EQ(q.GetGDPRAdsConsent(), GDPRConsentStatus::SDK_NOT_INITIALIZED);
    EXPECT_EQ(q.GetChannelName(), "APP_STORE");

    std::vector<std::string> kept;
    q.CallAction_Void_Callback(9, 1, "p", [&](int, const std::string& v) { kept.push_back(v); });
    // The message holds three fields parted by #$#: 1, answer and 9. The outer two equal the
    // second and first arguments of the call above, and the callback gets the middle one as its
    // string.
    q.Native_Callback("1#$#answer#$#9");
    EXPECT_EQ(kept, std::vector<std::string>{"answer"});

    q.Start("com.ploom.marrowvale");
    q.SetTarviNativeAndroidVersion(2);
    EXPECT_TRUE(ios.sent.empty());  // no purchase check, no version question
    q.CheckIapPurchaseFinish();
    q.FirstTimeRating("t", "m", "u");
    q.StartBanner();
    q.ShowBanner("", '1', 0, 0);
    q.PlayUIImpactFeedback(2);
    q.SetGDPRAdsConsent(true);
    // Six calls give six sends in call order. In the banner parameter the size code comes first
    // and the id sixth, so an empty id leaves two commas side by side.
    EXPECT_EQ(ios.sent, (std::vector<std::pair<int, std::string>>{
                            {137, ""}, {124, "t,m,u"}, {7010, ""}, {12, "1,0,0,0,0,,0,0"}, {133, "2"}, {132, "1"}}));
    EXPECT_TRUE(fake->calls().empty());

    q.OpenURL("https://x.example/app", true);
    EXPECT_EQ(engine::Application::lastOpenedURL(), "https://x.example/app");
}

TEST_F(QZNativeVariantsTest, FixedBannerSizes) {
    TARVI::QZNative_IOS ios;
    TARVI::QZNative_H5 h5;
    // Codes '1' to '4' have a fixed size; '5' and '0' give 0 by 0, so a caller has to cope with an
    // empty size.
    const std::vector<std::pair<char, engine::Vector2>> cases = {
        {'1', {320, 50}}, {'2', {300, 250}}, {'3', {468, 60}}, {'4', {728, 90}}, {'5', {0, 0}}, {'0', {0, 0}}};
    for (const auto& [code, size] : cases) {
        EXPECT_EQ(ios.GetBannerRealSize(code), size) << code;
        EXPECT_EQ(h5.GetBannerRealSize(code), size) << code;
    }
}

TEST_F(QZNativeVariantsTest, IosReminderSoundOnlyWhenTheFileIsBesideTheDataFolder) {
    std::filesystem::create_directories(dataDir / "app" / "Data");
    engine::Application::SetDataPath(dataDir / "app" / "Data");
    Recording<TARVI::QZNative_IOS> ios;
    ios.AddLocalNotification("hi", 60.f, false, "notifi.mp3");
    // The temporary stream closes at the end of this statement, so the file is there for the next
    // call. The sound is looked up on each call in the parent of the data path: the first send has
    // an empty last field, the second names the file.
    std::ofstream(dataDir / "app" / "notifi.mp3") << "x";
    ios.AddLocalNotification("hi", 60.f, true, "notifi.mp3");
    engine::Application::SetDataPath({});
    EXPECT_EQ(ios.sent, (std::vector<std::pair<int, std::string>>{{50, "hi|60|0|"}, {50, "hi|60|1|notifi.mp3"}}));
}

TEST_F(QZNativeVariantsTest, WebGlChannelFromThePlatformName) {
    TARVI::QZNative_H5 h5;
    // Its own transport answers the platform question with "unknown".
    EXPECT_EQ(TARVI::QZNative_H5::WebGL_Platform, "unknown");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"unknown", "UNKNOWN_H5"}, {"browser", "TARVI_H5"}, {"", "TARVI_H5"}, {"facebook", "FACEBOOK_H5"}};
    for (const auto& [platformName, channel] : cases) {
        // The channel is worked out anew from the static on each call, so one object can walk
        // through all the cases.
        TARVI::QZNative_H5::WebGL_Platform = platformName;
        EXPECT_EQ(h5.GetChannelName(), channel);
    }
}

TEST_F(QZNativeVariantsTest, WebGlDeviceIdIsMadeOnceAndKept) {
    TARVI::QZNative_H5 h5;
    const std::string id = h5.GetDeviceUID();
    // This is the form of a random (version 4) UUID: the third group starts with 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(h5.GetDeviceUID(), id);
    EXPECT_EQ(engine::PlayerPrefs::GetString("H5_DEVICE_ID"), id);
    // Changing the stored value changes the answer, so the preference decides and not a copy held
    // in the object.
    engine::PlayerPrefs::SetString("H5_DEVICE_ID", "kept-id");
    EXPECT_EQ(h5.GetDeviceUID(), "kept-id");
}

TEST_F(QZNativeVariantsTest, WebGlDoesMostThingsNotAtAll) {
    Recording<TARVI::QZNative_H5> h5;
    TARVI::QZNative_H5& q = h5;
    EXPECT_EQ(q.GetGDPRAdsConsent(), GDPRConsentStatus::HAS_USER_CONSENT);
    EXPECT_EQ(q.GetDeviceOSFullname(), "");
    EXPECT_EQ(q.GetTamrackBIStyleDeviceType(), "");
    q.ShowMessageBox("m");
    q.FirstTimeRating("t", "m", "u");
    q.AddLocalNotification("x", 1.f, false, "notifi.mp3");
    q.SetGDPRAdsConsent(true);
    q.PlayUIImpactFeedback(1);
    q.CheckIapPurchaseFinish();
    q.SetTarviNativeAndroidVersion(2);
    // Start has to come before the ShowBanner below, because a banner asked for earlier requests a
    // quit instead.
    q.Start("com.ploom.marrowvale");
    EXPECT_TRUE(h5.sent.empty());

    q.StartBanner();
    // The count covers the whole test so far, so it also proves that none of the calls above
    // logged an error.
    EXPECT_EQ(logs.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(h5.sent.empty());

    q.ShowBanner("id", '2', 1, 2);
    EXPECT_TRUE(logs.Contains("show ads."));
    EXPECT_EQ(h5.sent, (std::vector<std::pair<int, std::string>>{{12, "2,1,2,0,0,id,0,0"}}));

    q.CallAction_Void_Callback(7, -1, "hello", nullptr);
    EXPECT_TRUE(logs.Contains("CallAction_Void_Callback: 7, param:hello"));
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(QZNativeVariantsTest, WebGlBannerBeforeStartQuitsWithoutTheAdsLine) {
    TARVI::QZNative_H5 h5;
    h5.ShowBanner("", '1', 0, 0);
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_FALSE(logs.Contains("show ads."));
}

}  // namespace
