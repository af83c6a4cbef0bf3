/*
 * Checks the outgoing side of the bridge: the action number and parameter text an operation sends,
 * and how the answers are read back. The fake platform records the calls and returns what
 * SetAnswer stored for an action, so a test sets answers, calls an operation, then inspects the
 * calls or the result. ClearCalls marks the point from which calls are counted; answers set
 * earlier remain in force after it.
 */
#include <functional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative_Android.h"
#include "tests/native/NativeTestBase.h"

namespace {

using TARVI::GDPRConsentStatus;
using TARVI::InterstitialLocation;

class QZNativeOperationsTest : public NativeTestBase {
protected:
    // The parameter text of the only call of the action, or a marker when there were others.
    std::string OnlyParam(int action) {
        const auto calls = fake->BridgeCalls(action);
        // The marker makes a wrong number of calls show up in the failed comparison, for example
        // "<2 calls>", where reading calls[0] of an empty list would be undefined.
        return calls.size() == 1 ? calls[0].param() : "<" + std::to_string(calls.size()) + " calls>";
    }
};

TEST_F(QZNativeOperationsTest, VoidActionsSendTheirParameterTexts) {
    struct Case {
        std::function<void(TARVI::QZNative&)> call;
        int action;
        std::string param;
    };
    // Parameters are joined as plain text with no escaping: "Rate, please", "a,b" and "" give
    // "Rate, please,a,b,". OpenURL appends "|||1" for true and nothing for false. Numbers are
    // written in their short form, so 86400.f becomes "86400" and 1.5f becomes "1.5", while
    // booleans become 1 or 0.
    const std::vector<Case> cases = {
        {[](auto& q) { q.OpenURL("https://x.example/a?b=1", true); }, 1, "https://x.example/a?b=1|||1"},
        {[](auto& q) { q.OpenURL("https://x.example/a", false); }, 1, "https://x.example/a"},
        {[](auto& q) { q.FirstTimeRating("", "Like it?", "market://d?id=1"); }, 124, ",Like it?,market://d?id=1"},
        {[](auto& q) { q.FirstTimeRating("Rate, please", "a,b", ""); }, 124, "Rate, please,a,b,"},
        {[](auto& q) { q.ShowMessageBox("Title|Body"); }, 7, "Title|Body"},
        {[](auto& q) { q.ShowInterstitial(InterstitialLocation::Default); }, 31, "0"},
        {[](auto& q) { q.ShowInterstitial(InterstitialLocation::HomeScreen); }, 31, "2"},
        {[](auto& q) { q.ShowInterstitial(InterstitialLocation::LevelComplete); }, 31, "3"},
        {[](auto& q) { q.HideBanner(); }, 13, ""},
        {[](auto& q) { q.RemoveBanner(); }, 35, ""},
        {[](auto& q) { q.StartBanner(); }, 7010, ""},
        {[](auto& q) { q.ClearAllLocalNotifications(); }, 49, ""},
        {[](auto& q) { q.RegisterNotification(); }, 123, ""},
        {[](auto& q) { q.SetGDPRAdsConsent(true); }, 132, "1"},
        {[](auto& q) { q.SetGDPRAdsConsent(false); }, 132, "0"},
        {[](auto& q) { q.PlayUIImpactFeedback(1); }, 133, "1"},
        {[](auto& q) { q.PlayUIImpactFeedback(-3); }, 133, "-3"},
        {[](auto& q) { q.AddLocalNotification("Come back|soon", 86400.f, false, "notifi.mp3"); }, 50,
         "Come back|soon|86400|0|notifi.mp3"},
        {[](auto& q) { q.AddLocalNotification("x", 1.5f, true, ""); }, 50, "x|1.5|1|"},
    };
    for (const auto& c : cases) {
        fake->ClearCalls();
        c.call(*Bridge());
        EXPECT_EQ(OnlyParam(c.action), c.param) << "action " << c.action;
        // This count covers the other actions too, so an operation that also sent a call of a
        // different kind fails here.
        EXPECT_EQ(fake->Actions().size(), 1u) << "action " << c.action;
    }
}

TEST_F(QZNativeOperationsTest, MessageBoxClearsTheKeptCallbackSoLaterAnswersAreDropped) {
    std::vector<std::string> got;
    // Action 900 leaves its callback kept until an answer comes. ShowMessageBox then sends tag -1
    // with no callback, which replaces it, so the late answer for tag 5 finds nobody.
    Bridge()->CallAction_Void_Callback(900, 5, "", [&](int tag, const std::string& v) { got.push_back(v); });
    Bridge()->ShowMessageBox("hello");
    ASSERT_EQ(fake->BridgeCalls(7).size(), 1u);
    EXPECT_EQ(fake->BridgeCalls(7)[0].tag(), -1);
    Bridge()->Native_Callback("5#$#late#$#900");
    EXPECT_TRUE(got.empty());
}

TEST_F(QZNativeOperationsTest, ShowBannerNeedsStart) {
    // Before Start, showing a banner logs the refusal, asks the application to quit and sends
    // nothing. The quit request is cleared below, so the later check would catch a new one.
    Bridge()->ShowBanner("", '5', -2, -1);
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_EQ(logs.Count("YHUtils not started, quiting!"), 1);
    EXPECT_EQ(fake->CountAction(12), 0);

    engine::Application::ClearQuitRequest();
    Bridge()->Start("com.ploom.marrowvale");
    Bridge()->ShowBanner("", '5', -2, -1);
    Bridge()->ShowBanner("ad-7", '1', 10, 20);
    const auto calls = fake->BridgeCalls(12);
    ASSERT_EQ(calls.size(), 2u);
    // The order is the character, the two numbers, two zeros, the ad id and two more zeros. An
    // empty id keeps its place, which gives the double comma.
    EXPECT_EQ(calls[0].param(), "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(calls[1].param(), "1,10,20,0,0,ad-7,0,0");
    EXPECT_FALSE(engine::Application::isQuitRequested());
    EXPECT_EQ(fake->CountAction(137), 1);  // Start looks for unfinished purchases
}

TEST_F(QZNativeOperationsTest, YesNoAnswersAcceptOnlyTheExactText) {
    struct Case {
        std::string answer;
        bool yes1;  // for "1"-questions
        bool yesY;  // for "Y"-questions
    };
    // Answers are compared as text, not parsed: "01" would equal 1 as a number and
    // "99999999999999999999" would overflow, and both are a plain no.
    const std::vector<Case> cases = {
        {"1", true, false}, {"Y", false, true},  {"", false, false},   {" 1", false, false}, {"1 ", false, false},
        {"y", false, false}, {"01", false, false}, {"yes", false, false}, {"unknown", false, false},
        {"99999999999999999999", false, false},
    };
    for (const auto& c : cases) {
        for (int action : {52, 57, 118, 136}) fake->SetAnswer(action, c.answer);
        // A 1 stored by an earlier row would hide a missing write, so the key is removed first.
        engine::PlayerPrefs::DeleteKey("IsNewTarviAndroidNativeVersion");
        EXPECT_EQ(Bridge()->IsRewardedVideoReady(false, ""), c.yes1) << c.answer;
        EXPECT_EQ(Bridge()->IsInterstitialReady(), c.yes1) << c.answer;
        EXPECT_EQ(Bridge()->IsBannerReallyVisible(), c.yesY) << c.answer;
        Bridge()->SetTarviNativeAndroidVersion(2);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("IsNewTarviAndroidNativeVersion", 0), c.yesY ? 1 : 0) << c.answer;
    }
    EXPECT_EQ(fake->BridgeCalls(136).back().param(), "2");
}

TEST_F(QZNativeOperationsTest, ReadinessWithAdsRemoved) {
    fake->SetAnswer(52, "1");
    fake->SetAnswer(118, "1");
    Bridge()->SetAdsRemoved(true);
    // Cleared after SetAdsRemoved, so whatever that sends is not counted. Both checks must then
    // say no without asking, even though the stored answers are "1".
    fake->ClearCalls();
    EXPECT_FALSE(Bridge()->IsInterstitialReady());
    EXPECT_FALSE(Bridge()->IsRewardedVideoReady(true, "k"));
    EXPECT_TRUE(fake->Actions().empty());
    // Without honouring the removal the question is asked, with the key.
    EXPECT_TRUE(Bridge()->IsRewardedVideoReady(false, "coins"));
    EXPECT_EQ(OnlyParam(52), "coins");
}

TEST_F(QZNativeOperationsTest, ConsentAnswers) {
    // Exactly two characters count: the first says whether the SDK is ready, the second whether
    // consent was given. So "10" is ready without consent, "01" is not ready whatever follows, and
    // "1" or "100" has the wrong length.
    const std::vector<std::pair<std::string, GDPRConsentStatus>> cases = {
        {"00", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"01", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"10", GDPRConsentStatus::NO_USER_CONSENT},
        {"11", GDPRConsentStatus::HAS_USER_CONSENT},
        // An unknown answer or none at all: consent is not assumed.
        {"99", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"unknown", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"1", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"100", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {" 10", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"1a", GDPRConsentStatus::SDK_NOT_INITIALIZED},
        {"YY", GDPRConsentStatus::SDK_NOT_INITIALIZED},
    };
    for (const auto& [answer, status] : cases) {
        fake->SetAnswer(138, answer);
        EXPECT_EQ(Bridge()->GetGDPRAdsConsent(), status) << '"' << answer << '"';
    }
}

TEST_F(QZNativeOperationsTest, DeviceIdAsksTheSecondSourceOnlyForAnEmptyAnswer) {
    fake->SetAnswer(112, "second");
    // Emptiness alone sends the question on to action 112. A blank or the word "unknown" is
    // returned as it stands, without a second call.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc-123", "abc-123"}, {"", "second"}, {" ", " "}, {"unknown", "unknown"}};
    for (const auto& [first, id] : cases) {
        fake->SetAnswer(105, first);
        fake->ClearCalls();
        EXPECT_EQ(Bridge()->GetDeviceUID(), id);
        EXPECT_EQ(fake->CountAction(112), first.empty() ? 1 : 0);
    }
    // Not cached: each call asks again.
    fake->ClearCalls();
    Bridge()->GetDeviceUID();
    Bridge()->GetDeviceUID();
    EXPECT_EQ(fake->CountAction(105), 2);
}

TEST_F(QZNativeOperationsTest, DeviceTextsAndChannelPassUnchanged) {
    fake->SetAnswer(106, "Android OS 13 / API-33");
    fake->SetAnswer(107, "phone");
    fake->SetAnswer(126, "GOOGLE_PLAY");
    EXPECT_EQ(Bridge()->GetDeviceOSFullname(), "Android OS 13 / API-33");
    EXPECT_EQ(Bridge()->GetTamrackBIStyleDeviceType(), "phone");
    EXPECT_EQ(Bridge()->GetChannelName(), "GOOGLE_PLAY");
    fake->SetAnswer(126, "AUDIT");
    EXPECT_EQ(Bridge()->GetChannelName(), "AUDIT");
    // The cached name follows the latest GetChannelName, which asked again and got "AUDIT" after
    // "GOOGLE_PLAY".
    EXPECT_EQ(Bridge()->CachedChannelName(), "AUDIT");
}

TEST_F(QZNativeOperationsTest, BannerSizeAnswers) {
    // x is the text between the first character and the comma, y the text between the comma and
    // the last character. Without brackets, "320,50" therefore loses its 3 and its final 0 and
    // gives 20 and 5. A part that is empty or beyond float range reads as 0, so "(1e60,50)" gives
    // 0 and 50, while 1e20 still fits. A comma in first place leaves no room for x, and the whole
    // size is zero.
    const std::vector<std::pair<std::string, engine::Vector2>> cases = {
        {"(320,50)", {320, 50}},
        {"[728,90]", {728, 90}},
        {"(320.5,-2)", {320.5f, -2}},
        {"(320, 50)", {320, 50}},
        {"320,50", {20, 5}},  // first and last characters are always the brackets
        {"(,50)", {0, 50}},
        {",50)", {0, 0}},
        {"(320;50)", {0, 0}},
        {"(a,b)", {0, 0}},
        {"(320,", {320, 0}},
        {"(320,)", {320, 0}},
        {"(", {0, 0}},
        {"", {0, 0}},
        {"unknown", {0, 0}},
        {"(1e60,50)", {0, 50}},
        {"(99999999999999999999,50)", {1e20f, 50}},
    };
    for (const auto& [answer, size] : cases) {
        fake->SetAnswer(102, answer);
        const engine::Vector2 got = Bridge()->GetBannerRealSize('5');
        EXPECT_FLOAT_EQ(got.x, size.x) << answer;
        EXPECT_FLOAT_EQ(got.y, size.y) << answer;
    }
    EXPECT_EQ(fake->BridgeCalls(102).back().param(), "5");
}

TEST_F(QZNativeOperationsTest, RewardedVideoRoad) {
    Bridge()->SetRewardItemUnlocked("coins", true);
    // Passing true takes the unlock away when the video is asked for, and action 53 gives it back.
    // That message has an empty value, so the key comes from s_lastRewardedVideoKey, set by the
    // show call.
    Bridge()->ShowRewardedVideo("coins", true);
    EXPECT_EQ(OnlyParam(51), "coins");
    EXPECT_EQ(Bridge()->s_lastRewardedVideoKey, "coins");
    EXPECT_FALSE(Bridge()->IsRewardItemUnlocked("coins"));
    Bridge()->Native_Callback("0#$##$#53");
    EXPECT_TRUE(Bridge()->IsRewardItemUnlocked("coins"));

    // Without relock the flag stays.
    Bridge()->ShowRewardedVideo("coins", false);
    EXPECT_TRUE(Bridge()->IsRewardItemUnlocked("coins"));
}

TEST_F(QZNativeOperationsTest, RewardedVideoNotReadyChecksRunOnlyWithAHandler) {
    std::vector<int> reasons;
    Bridge()->OnRewardedVideoNotReady = [&](int r) { reasons.push_back(r); };
    fake->SetAnswer(126, "GOOGLE_PLAY");
    fake->SetAnswer(52, "0");
    // The network is checked before readiness: with both failing the reason is 1, and with only
    // readiness failing it is 2. Neither attempt sends action 51.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Bridge()->ShowRewardedVideo("a", true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Bridge()->ShowRewardedVideo("b", true);
    EXPECT_EQ(reasons, (std::vector<int>{1, 2}));
    EXPECT_EQ(fake->CountAction(51), 0);

    fake->SetAnswer(52, "1");
    Bridge()->ShowRewardedVideo("c", true);
    EXPECT_EQ(OnlyParam(51), "c");

    // Without a handler nothing is checked.
    fake->SetAnswer(52, "0");
    Bridge()->OnRewardedVideoNotReady = nullptr;
    Bridge()->ShowRewardedVideo("d", true);
    // The count runs on from "c", so 2 means that "d" was sent although action 52 answers "0"
    // again.
    EXPECT_EQ(fake->CountAction(51), 2);
}

TEST_F(QZNativeOperationsTest, NetworkStateAndFixedAnswers) {
    using R = engine::NetworkReachability;
    const std::vector<std::tuple<R, bool, bool>> cases = {
        {R::NotReachable, false, false},
        {R::ReachableViaCarrierDataNetwork, true, false},
        {R::ReachableViaLocalAreaNetwork, true, true},
    };
    for (const auto& [r, any, wifi] : cases) {
        engine::Application::SetInternetReachability(r);
        EXPECT_EQ(Bridge()->IsNetworkAvailable(), any);
        EXPECT_EQ(Bridge()->IsWifiNetworkAvailable(), wifi);
    }
    EXPECT_FALSE(Bridge()->IsIPad());
    EXPECT_FLOAT_EQ(Bridge()->getIOSDisplayScaleTimes(), 1.f);
    EXPECT_TRUE(fake->Actions().empty());
}

TEST_F(QZNativeOperationsTest, RandomStringPicksEveryPieceIncludingEmptyOnes) {
    EXPECT_EQ(Bridge()->getRandomString("whole text"), "whole text");
    EXPECT_EQ(Bridge()->getRandomString(""), "");
    std::set<std::string> seen;
    // The separator is three bars, and the one at the end yields an empty third piece. With 200
    // draws, missing one of three evenly drawn pieces is practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(Bridge()->getRandomString("a|||b|||"));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", ""}));
    // A single bar is no separator.
    EXPECT_EQ(Bridge()->getRandomString("a|b"), "a|b");
}

}  // namespace

namespace {

TEST_F(QZNativeOperationsTest, ReviewChannelSkipsTheReadinessChecks) {
    int notReady = 0;
    Bridge()->OnRewardedVideoNotReady = [&](int) { ++notReady; };
    fake->SetAnswer(126, "AUDIT");
    fake->SetAnswer(52, "0");
    // The handler is set, the network is gone and action 52 says no, so with "GOOGLE_PLAY" this
    // call would report reason 1 and send nothing. With "AUDIT" as the channel the video is
    // requested anyway.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Bridge()->ShowRewardedVideo("k", true);
    EXPECT_EQ(notReady, 0);
    EXPECT_EQ(OnlyParam(51), "k");
}

}  // namespace
