// Interstitials, rewarded videos, banners and cross-promotion through the fake platform
// side: the gate, the callbacks each caller gets, and what is reported.
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "services/ads/CrossPromoView.h"
#include "services/ads/RewardAdsManager.h"
#include "tests/services/tracking/TrackingFixture.h"
#include "tests/support/Files.h"
#include "ui/UIManager.h"
#include "ui/widgets/MessageBox.h"

namespace {

using Reason = CopperHearthHelper::AdsFailReason;

// Drives the ad classes with a fake in place of the platform side. Requests go out as numbered
// actions, which CountAction() and BridgeCalls() read back; SendCallback() plays the platform's
// events, and Reports() shows what was recorded. Real time moves only where a test advances
// RealClock, which is what the cool-down tests rely on.
class AdsFlowTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        CreateRoot();
        Bridge()->Start("com.ploom.marrowvale");
        StartClient();
        // With these answers interstitials (118) and rewarded videos (52) count as ready. Tests
        // that want a NotReady refusal set them to 0.
        fake->SetAnswer(118, "1");
        fake->SetAnswer(52, "1");
        AdsManager::Init();
    }

    // The ad reports waiting for the next batch (or in the offline queue).
    std::vector<engine::Json> Reports() {
        // Offline records go first, so back() is the latest record of the current batch whenever
        // that batch holds one.
        std::vector<engine::Json> out = QueuedRecords();
        if (!CopperHearthHelper::SEND_JSON.empty()) {
            // SEND_JSON holds the records joined by commas without an enclosing array; the
            // brackets make it valid JSON.
            for (auto& r : engine::Json::parse("[" + CopperHearthHelper::SEND_JSON + "]")) out.push_back(r);
        }
        return out;
    }
    // (kind, action, origin, reason) of the last report.
    std::string LastReport() {
        auto all = Reports();
        if (all.empty()) return "";
        auto& r = all.back();
        // An empty reason leaves a trailing slash, as in banner/4/1/, while a refusal reads
        // interstitial/3/1/Cooldown. No report at all gives the empty string, which the tests tell
        // apart from both.
        return r["$action"].get<std::string>() + "/" + r["v1"].get<std::string>() + "/" + r["v2"].get<std::string>() + "/" +
               r["v3"].get<std::string>();
    }
    // Rewarded video callbacks of the platform side for the last requested key.
    void PlatformPlaysVideo(bool rewarded) {
        // The order is start (54), reward (53), close (55). The reward has to come before the
        // close, because the close callback tells its caller whether the reward was earned.
        fake->SendCallback(0, "", 54);
        if (rewarded) fake->SendCallback(0, "", 53);
        fake->SendCallback(0, "", 55);
        // The callbacks take effect in a later frame, so the frames are stepped here before a test
        // looks at the results.
        Step(2);
    }

    int starts = 0, closes = 0;
    // Counts on the fixture and not on a local of the test, so the callback stays valid however
    // late in the test it is called.
    AdsManager::Callback OnStart() {
        return [this] { ++starts; };
    }
    AdsManager::Callback OnClose() {
        return [this] { ++closes; };
    }
};

TEST_F(AdsFlowTest, InterstitialCoolDownStartsAtInitAndIsStrict) {
    struct Case {
        double after;
        bool optedOut;
        bool shown;
    };
    // The limit itself is still refused: 22.0 seconds is too early and 22.1 is enough. With
    // ADVERTISING set to 1, one second is already enough.
    for (const Case& c : {Case{22.0, false, false}, Case{22.1, false, true}, Case{1.0, true, true}}) {
        SCOPED_TRACE(c.after);
        engine::PlayerPrefs::SetInt("ADVERTISING", c.optedOut ? 1 : 0);
        // Restarts the cool-down, so each case measures its own time and not the sum of the cases
        // before it.
        AdsManager::ResetInterstitialTimer();
        fake->ClearCalls();
        closes = 0;
        engine::RealClock::Advance(c.after);
        AdsManager::ShowInterstitial(AdsManager::EInterstitialType::SucceeView, OnStart(), OnClose());
        EXPECT_EQ(fake->CountAction(31), c.shown ? 1 : 0);
        // A refused interstitial calls OnClose inside ShowInterstitial(). A shown one waits for
        // the platform's close, which this test does not send, so its count stays 0.
        EXPECT_EQ(closes, c.shown ? 0 : 1);
        if (!c.shown) {
            EXPECT_EQ(LastReport(), "interstitial/3/1/Cooldown");
        }
    }
}

TEST_F(AdsFlowTest, AWallClockChangeNeitherRefusesNorFreesAnInterstitial) {
    engine::WallClock::Advance(-3600 * 1000);  // set back an hour
    // Just past the 22 seconds, so only the changed wall clock could still hold the interstitial
    // back.
    engine::RealClock::Advance(23);
    AdsManager::ShowInterstitial(AdsManager::EInterstitialType::SucceeView, OnStart(), OnClose());
    EXPECT_EQ(fake->CountAction(31), 1);

    fake->SendCallback(0, "", 119);
    fake->SendCallback(0, "", 120);
    Step(2);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(closes, 1);
    engine::WallClock::Advance(24 * 3600 * 1000);  // a day forward
    // A day has passed on the wall clock but no time on the real clock, so the cool-down still
    // holds: action 31 stays at one call and closes goes from 1 to 2 through the refusal.
    AdsManager::ShowInterstitial(AdsManager::EInterstitialType::FailedView, OnStart(), OnClose());
    EXPECT_EQ(fake->CountAction(31), 1);
    EXPECT_EQ(closes, 2);
}

TEST_F(AdsFlowTest, RefusedInterstitialsEndWithTheCloseCallbackAndTheirReason) {
    // Past the cool-down, so the refusals below have other causes.
    engine::RealClock::Advance(30);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* report;  // "" : nothing reported
    };
    for (const Case& c : {Case{"offline", [] { SetOnline(false); }, "interstitial/3/2/NetworkNotReachable"},
                          Case{"not ready", [this] { fake->SetAnswer(118, "0"); }, "interstitial/3/2/NotReady"},
                          Case{"video playing", [] { AdsManager::IsPlayingRewardedVideo = true; }, ""}}) {
        SCOPED_TRACE(c.name);
        // The cases change shared state, so each begins online, ready and with no video playing.
        // The records are cleared too; otherwise the last case, which expects no report, would
        // find the one before it.
        SetOnline(true);
        fake->SetAnswer(118, "1");
        AdsManager::IsPlayingRewardedVideo = false;
        VHBrokenNetworkLog::jsonList.clear();
        CopperHearthHelper::SEND_JSON.clear();
        closes = 0;
        c.arrange();
        AdsManager::ShowInterstitial(AdsManager::EInterstitialType::FailedView, OnStart(), OnClose());
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(LastReport(), c.report);
    }
    EXPECT_EQ(fake->CountAction(31), 0);
}

TEST_F(AdsFlowTest, RemovedAdsAndTheConsentSceneEndAnInterstitialSilently) {
    engine::RealClock::Advance(30);
    // With this answer neither callback is called, unlike the refusals in the test above, which
    // end with OnClose.
    fake->SetAnswer(126, "AUDIT");
    AdsManager::ShowInterstitial(AdsManager::EInterstitialType::FailedView, OnStart(), OnClose());
    // Put back so that the second silent end can only come from the scene.
    fake->SetAnswer(126, "GOOGLE_PLAY");
    testsupport::WriteAll(dataDir / "res" / "Scenes" / "GDPR.json", R"({"objects": []})");
    UseResourceRoot(dataDir / "res");
    engine::SceneManager::LoadScene("GDPR");
    // No frame is stepped here, so the requested scene change is carried out by hand. The
    // assertion then makes sure the next call really happens in that scene.
    engine::SceneManager::ProcessPendingLoad();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "GDPR");
    AdsManager::ShowInterstitial(AdsManager::EInterstitialType::FailedView, OnStart(), OnClose());
    EXPECT_EQ(starts + closes, 0);
    EXPECT_EQ(fake->CountAction(31), 0);
}

TEST_F(AdsFlowTest, RewardedCloseReportsWhetherTheKeyWasUnlocked) {
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        int calls = 0;
        // Starts as the opposite of the expected value, so a match proves that the callback set
        // it.
        bool earned = !rewarded;
        ASSERT_TRUE(AdsManager::ShowRewardedVideo(AdsManager::ERewardVideoType::Level_Skip, nullptr, [&](bool e) {
            ++calls;
            earned = e;
        }));
        // The name of the reward type is what goes to the platform as the key.
        EXPECT_EQ(fake->BridgeCalls(51).back().param(), "Level_Skip");
        PlatformPlaysVideo(rewarded);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(earned, rewarded);
        // A close without the reward counts as cancelled by the user: action 3 with UserCancel in
        // place of action 2 with no reason.
        EXPECT_EQ(LastReport(), rewarded ? "rewardedVideo/2/10/" : "rewardedVideo/3/10/UserCancel");
        EXPECT_FALSE(AdsManager::IsPlayingRewardedVideo);
    }
}

TEST_F(AdsFlowTest, EveryRewardCallerGetsExactlyOneCallback) {
    int firstClose = 0, firstError = 0, secondClose = 0, secondError = 0;
    RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType::Shop_Skin, [&](bool) { ++firstClose; }, [&] { ++firstError; });
    // Only the start is sent, so the first video is still playing when the second request arrives.
    fake->SendCallback(0, "", 54);
    Step(2);
    // A second request while the first video plays is refused, and says so.
    RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType::Shop_Pet, [&](bool) { ++secondClose; }, [&] { ++secondError; });
    // No frame has passed: the refusal calls the error callback inside ShowRewardAds().
    EXPECT_EQ(secondError, 1);
    fake->SendCallback(0, "", 53);
    fake->SendCallback(0, "", 55);
    Step(2);
    EXPECT_EQ(firstClose, 1);
    // The sum covers both wrong callbacks at once: an error for the first caller and a close for
    // the second.
    EXPECT_EQ(firstError + secondClose, 0);
    EXPECT_EQ(fake->CountAction(51), 1);

    // A request the platform side never started is closed unrewarded when the next comes.
    int lostClose = 0;
    // Starts true so that false can only come from the callback.
    bool lostEarned = true;
    RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType::Level_Balloon, [&](bool e) { ++lostClose, lostEarned = e; }, nullptr);
    // No start callback came for Level_Balloon, so nothing counts as playing and this request is
    // accepted. The caller still waiting is closed with false inside the call.
    RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType::Level_Aircraft, nullptr, nullptr);
    EXPECT_EQ(lostClose, 1);
    EXPECT_FALSE(lostEarned);

    // A close nobody waits for (out of order) is only logged.
    AdsManager::RewardedVideoCloseHandle = nullptr;
    fake->SendCallback(0, "", 55);
    fake->SendCallback(0, "", 55);
    Step(2);
    EXPECT_EQ(logs.Count("rewarded video closed with no caller waiting"), 2);
}

TEST_F(AdsFlowTest, RewardAdsOfflineOrNotReadyToastsAndNeverReachesThePlatform) {
    struct Case {
        bool online;
        const char* toastKey;
        const char* report;
    };
    // The platform answers not ready in both cases, yet the offline one reports
    // NetworkNotReachable: the network is checked first.
    for (const Case& c : {Case{false, "ui_error_1", "rewardedVideo/3/4/NetworkNotReachable"},
                          Case{true, "ui_error_2", "rewardedVideo/3/4/NotReady"}}) {
        SCOPED_TRACE(c.toastKey);
        SetOnline(c.online);
        fake->SetAnswer(52, "0");
        int errors = 0, rewardCloses = 0;
        RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType::Level_Result_Skin, [&](bool) { ++rewardCloses; },
                                        [&] { ++errors; });
        EXPECT_EQ(errors, 1);
        // The error callback replaces the close, so the caller still hears back exactly once.
        EXPECT_EQ(rewardCloses, 0);
        EXPECT_EQ(LastReport(), c.report);
        auto* toast = UIManager::UiRoot()->GetComponentInChildren<MessageBox>();
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->message, Common::GetString(c.toastKey));
        // Removed at once, not at the end of a frame, since the next case looks up the first
        // MessageBox under the root and must not find this one.
        engine::Object::DestroyImmediate(toast->gameObject());
    }
    EXPECT_EQ(fake->CountAction(51), 0);
}

TEST_F(AdsFlowTest, AdClicksAreReportedByKind) {
    AdsManager::OnAdsClick(1);
    EXPECT_EQ(LastReport(), "banner/4/1/");
    // A click on a rewarded video takes its origin from RewardVideoType, here reported as 13.
    AdsManager::RewardVideoType = AdsManager::ERewardVideoType::Choose_Hell;
    AdsManager::OnAdsClick(3);
    EXPECT_EQ(LastReport(), "rewardedVideo/4/13/");
    const auto before = Reports().size();
    // An ad kind that is not known adds no report.
    AdsManager::OnAdsClick(9);
    EXPECT_EQ(Reports().size(), before);
}

TEST_F(AdsFlowTest, AuditChannelsShowNoBannerWhateverTheStoredFlag) {
    // SetUp() has already initialised the manager under another channel answer, so it is reset and
    // the recorded calls are dropped before the new start.
    AdsManager::Reset();
    fake->ClearCalls();
    fake->SetAnswer(126, "TELECOM");
    AdsManager::Init();
    AdsManager::ShowBanner();
    EXPECT_EQ(fake->CountAction(7010), 0);
    EXPECT_EQ(fake->CountAction(12), 0);

    fake->SetAnswer(126, "GOOGLE_PLAY");
    // Only the answer has changed and Init() is not called again, so the channel is judged when
    // the banner is requested.
    AdsManager::ShowBanner();
    ASSERT_EQ(fake->CountAction(12), 1);
    EXPECT_EQ(fake->BridgeCalls(12)[0].param(), "5,-2,-2,0,0,,0,0");
}

class CrossPromoTest : public AdsFlowTest {
protected:
    // A window rectangle with its three corner children under the UI root.
    engine::RectTransform* Window(float degrees) {
        auto* go = engine::GameObject::Create("Window");
        auto* rect = go->ReplaceTransform<engine::RectTransform>();
        rect->SetParent(UIManager::UiRoot(), false);
        rect->SetSizeDelta({400, 200});
        rect->SetLocalEulerAngles({0, 0, degrees});
        // The children sit at half the window's 400 by 200 size, at upper left, upper right and
        // lower left. Being children, they turn with it.
        auto corner = [&](const char* name, float x, float y) {
            auto* c = engine::GameObject::Create(name)->ReplaceTransform<engine::RectTransform>();
            c->SetParent(rect, false);
            c->SetAnchoredPosition({x, y});
        };
        corner("CrossPromoa", -200, 100);
        corner("CrossPromob", 200, 100);
        corner("CrossPromoc", -200, -100);
        return rect;
    }
};

TEST_F(CrossPromoTest, OffGooglePlayEveryRequestIsNotReady) {
    fake->SetAnswer(126, "HUAWEI");
    CrossPromoView::Init();
    Step();
    CommonHelper::ShowCross(AdsManager::ECrossType::TapView, Window(0));
    EXPECT_EQ(LastReport(), "showCross/3/1/NotReady");
}

TEST_F(CrossPromoTest, TurnedRectanglesKeepTheirSizeAlsoAtQuarterTurns) {
    CrossPromoView::Geometry flat;
    {
        auto* rect = Window(0);
        ASSERT_TRUE(CrossPromoView::ComputeGeometry(rect, rect->Find("CrossPromoa"), rect->Find("CrossPromob"),
                                                    rect->Find("CrossPromoc"), flat));
        engine::Object::DestroyImmediate(rect->gameObject());
    }
    // The tolerances below are shares of the flat size, so a flat width of 0 would make the
    // comparison meaningless.
    ASSERT_GT(flat.width, 0.f);
    // At 90 degrees the upper corners (-200, 100) and (200, 100) move to (-100, -200) and (-100,
    // 200). Their x values are equal, so a width taken from x alone would be 0; it has to be the
    // distance between the corners.
    for (float degrees : {30.f, 90.f, -90.f, 180.f, 270.f}) {
        SCOPED_TRACE(degrees);
        CrossPromoView::Geometry g;
        auto* rect = Window(degrees);
        ASSERT_TRUE(CrossPromoView::ComputeGeometry(rect, rect->Find("CrossPromoa"), rect->Find("CrossPromob"),
                                                    rect->Find("CrossPromoc"), g));
        EXPECT_NEAR(g.width, flat.width, flat.width * 0.01f);
        // Only the size is compared; the height may carry either sign.
        EXPECT_NEAR(std::fabs(g.height), std::fabs(flat.height), std::fabs(flat.height) * 0.01f);
        engine::Object::DestroyImmediate(rect->gameObject());
    }
}

TEST_F(CrossPromoTest, OnGooglePlayTheViewIsShownAndHiddenOnThePlatformObject) {
    // Records the method names in call order. It answers true to isReady, so the view goes on to
    // show itself, and gives an empty value to the rest.
    struct Promo : platform::NativeObject {
        std::vector<std::string> calls;
        const std::string& ClassName() const override {
            // The method returns a reference, so the string has to outlive the call.
            static const std::string name = CrossPromoViewAndroid::kClassName;
            return name;
        }
        platform::Value Call(const std::string& method, const platform::Args& args) override {
            calls.push_back(method);
            return method == "isReady" ? platform::Value(true) : platform::Value();
        }
    };
    auto promo = std::make_shared<Promo>();
    // The factory hands out this one object each time, so the calls made by the view end up where
    // the test can read them. It is registered before Init(), which may already create the object.
    fake->SetObjectClass(CrossPromoViewAndroid::kClassName, [promo](const platform::Args&) { return promo; });
    fake->SetAnswer(126, "GOOGLE_PLAY");
    CrossPromoView::Init();
    Step();
    CommonHelper::ShowCross(AdsManager::ECrossType::SuccessView, Window(0));
    EXPECT_EQ(LastReport(), "showCross/1/2/");
    // Removing the ads also hides a cross-promotion that is on screen, which adds the last of the
    // three expected calls.
    AdsManager::BuyNoAds();
    EXPECT_EQ(promo->calls, (std::vector<std::string>{"isReady", "showCrossPromo", "hideCrossPromo"}));
}

}  // namespace
