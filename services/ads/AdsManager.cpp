/*
 * Decides whether an ad may be shown, hands the request to the platform bridge, and turns the
 * bridge's later events into tracking records and caller callbacks. Init must run first, since it
 * makes the subscriptions through which those events arrive. An accepted interstitial or rewarded
 * request parks its callbacks in static handles; the start and close events flip the playing flags
 * and use up the handles through CallOnce. The last requested placement is remembered per ad kind,
 * because events are tracked with it later. Cross-promotion goes straight to CrossPromoView and
 * uses the bridge events only for clicks.
 */
#include "services/ads/AdsManager.h"

#include <cmath>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "native/QZNative.h"
#include "services/ads/CrossPromoView.h"
#include "services/consent/Gdpr.h"
#include "services/tracking/CopperHearthHelper.h"

using engine::Debug;
using Reason = CopperHearthHelper::AdsFailReason;
using Action = AdsManager::EActionType;

namespace {

// Tokens of the bridge subscriptions; 0 while unbound.
struct Bindings {
    std::uint64_t interstitialStart = 0, interstitialClose = 0, rewardedStart = 0, rewardedClose = 0, adsClick = 0;
};
Bindings g_bindings;
bool g_inited = false;

bool Online() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

void LogRed(const std::string& text) { Debug::Log("<color=red>" + text + "</color>"); }

// The ad kind is reported by name, but action, origin and reason as plain numbers, so renumbering
// one of those enums changes the tracked data.
void TrackAd(AdsManager::EAdsType kind, Action action, int origin, Reason reason) {
    CopperHearthHelper::TrackADS(AdsManager::Name(kind), static_cast<int>(action), origin, static_cast<int>(reason));
}

int Origin(AdsManager::EInterstitialType t) { return static_cast<int>(t); }
int Origin(AdsManager::ERewardVideoType t) { return static_cast<int>(t); }
int Origin(AdsManager::ECrossType t) { return static_cast<int>(t); }

// Calls a stored handle once: it is cleared before the call, so a handle that asks for a
// new ad from inside does not lose the new one.
template <class Handle, class... A>
void CallOnce(Handle& handle, A&&... args) {
    Handle h = std::move(handle);
    handle = nullptr;
    // Callers may leave a callback empty; calling an empty std::function would throw.
    if (h) h(std::forward<A>(args)...);
}

}  // namespace

const char* AdsManager::Name(EAdsType type) {
    switch (type) {
        case EAdsType::interstitial: return "interstitial";
        case EAdsType::rewardedVideo: return "rewardedVideo";
        case EAdsType::banner: return "banner";
        case EAdsType::native: return "native";
        case EAdsType::showCross: return "showCross";
    }
    return "";
}

// ShowRewardedVideo passes this text to the bridge as the key, so a changed spelling here changes
// the unlock key too.
const char* AdsManager::Name(ERewardVideoType type) {
    switch (type) {
        case ERewardVideoType::None: return "None";
        case ERewardVideoType::Level_Balloon: return "Level_Balloon";
        case ERewardVideoType::Level_Aircraft: return "Level_Aircraft";
        case ERewardVideoType::Multiplicity_Coin: return "Multiplicity_Coin";
        case ERewardVideoType::Level_Result_Skin: return "Level_Result_Skin";
        case ERewardVideoType::Into_Reward_Level: return "Into_Reward_Level";
        case ERewardVideoType::Shop_Skin: return "Shop_Skin";
        case ERewardVideoType::Level_TryOn_Skin: return "Level_TryOn_Skin";
        case ERewardVideoType::Level_TryOn_Pet: return "Level_TryOn_Pet";
        case ERewardVideoType::Shop_Pet: return "Shop_Pet";
        case ERewardVideoType::Level_Skip: return "Level_Skip";
        case ERewardVideoType::Failed_Skip: return "Failed_Skip";
        case ERewardVideoType::Choose_Heaven: return "Choose_Heaven";
        case ERewardVideoType::Choose_Hell: return "Choose_Hell";
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Start-up and banner

void AdsManager::Init() {
    // Set ahead of the guard so that a repeated call still restarts the cool-down. It also means
    // the first interstitial after start-up has to wait, where the cool-down applies.
    LastInterstitialTime = engine::RealClock::Now();
    if (g_inited) return;
    // Without this guard a second Init would subscribe again, and each event would be tracked
    // twice.
    g_inited = true;
    auto* bridge = TARVI::QZNative::Instance();
    // The tokens are kept because Reset needs them to unsubscribe. The handlers are static, so the
    // lambdas capture nothing and no object has to outlive the bridge.
    g_bindings.interstitialStart = bridge->OnInterstitialStart.Add([] { OnInterstitialStart(); });
    g_bindings.interstitialClose = bridge->OnInterstitialClose.Add([] { OnInterstitialClose(); });
    g_bindings.rewardedStart = bridge->OnRewardedVideoStart.Add([](const std::string& key, int tag) { OnRewardedVideoStart(key, tag != 0); });
    g_bindings.rewardedClose = bridge->OnRewardedVideoClose.Add([](const std::string& key, int tag) { OnRewardedVideoClose(key, tag != 0); });
    g_bindings.adsClick = bridge->OnAdsClick.Add([](int action) { OnAdsClick(action); });
    if (!Common::IsAdsRemoved()) bridge->StartBanner();
}

void AdsManager::ShowBanner() { Common::ShowBanner(Common::AdsPosition::Bottom); }

void AdsManager::HideBanner() { TARVI::QZNative::Instance()->HideBanner(); }

void AdsManager::RemoveBanner() { TARVI::QZNative::Instance()->RemoveBanner(); }

void AdsManager::BuyNoAds() {
    TARVI::QZNative::Instance()->SetAdsRemoved(true);
    RemoveBanner();
    // Hide is called only when the view exists and holds its CrossPromoImpl.
    if (CrossPromoView::Instance && CrossPromoView::Instance->CrossPromoImpl) CrossPromoView::Instance->Hide();
}

// ---------------------------------------------------------------------------------------
// Interstitial

void AdsManager::ShowInterstitial(EInterstitialType from, Callback start, Callback close) {
    if (Common::IsAdsRemoved()) return;
    if (engine::SceneManager::GetActiveScene().name() == "GDPR") return;
    // Either kind of full-screen ad blocks an interstitial. This refusal is logged but not
    // tracked, and InterstitialType keeps the placement of the ad on screen, so that ad's close
    // and click events are still reported correctly.
    if (IsPlayingInterstitial || IsPlayingRewardedVideo) {
        LogRed("插屏广告播放失败-插屏广告或激励视频广告播放中");
        if (close) close();
        return;
    }
    // Set before the remaining checks, so that their Fail records carry the placement of this
    // request.
    InterstitialType = from;
    CopperHearthHelper::SetAdsGameState();
    if (!Online()) {
        LogRed("插屏广告播放失败—网络未连接");
        TrackAd(EAdsType::interstitial, Action::Fail, Origin(InterstitialType), Reason::NetworkNotReachable);
        if (close) close();
        return;
    }
    // The cool-down is enforced only while this returns true; otherwise the elapsed time is not
    // looked at.
    if (Gdpr::ChartBoostHasCD()) {
        const double elapsed = engine::RealClock::Now() - LastInterstitialTime;
        // The time must exceed the cool-down: with a cool-down of 30 seconds, exactly 30 is still
        // refused and 30.5 passes.
        if (!(elapsed > ConstantDefine::InterstitialCooldown)) {
            LogRed("插屏广告播放失败—广告太频繁");
            TrackAd(EAdsType::interstitial, Action::Fail, Origin(InterstitialType), Reason::Cooldown);
            if (close) close();
            return;
        }
    }
    if (!TARVI::QZNative::Instance()->IsInterstitialReady()) {
        LogRed("插屏广告播放失败—广告未缓存成功");
        TrackAd(EAdsType::interstitial, Action::Fail, Origin(InterstitialType), Reason::NotReady);
        if (close) close();
        return;
    }
    // Stored before the ad is asked for, so that an event raised during that call already finds
    // its callbacks.
    InterstitialStartHandle = std::move(start);
    InterstitialCloseHandle = std::move(close);
    // The clock restarts here and again on the start and close events, so the wait is counted from
    // the latest of them, normally the moment the ad closed.
    LastInterstitialTime = engine::RealClock::Now();
    LogRed("插屏广告播放成功");
    Common::ShowInterstitial();
}

void AdsManager::ResetInterstitialTimer() { LastInterstitialTime = engine::RealClock::Now(); }

void AdsManager::OnInterstitialStart() {
    TrackAd(EAdsType::interstitial, Action::Play, Origin(InterstitialType), Reason::None);
    LastInterstitialTime = engine::RealClock::Now();
    IsPlayingInterstitial = true;
    CallOnce(InterstitialStartHandle);
}

// The playing flag is cleared before the callback runs, so a request made from inside the callback
// is not refused as already playing. The cool-down restarted just above can still refuse it.
void AdsManager::OnInterstitialClose() {
    TrackAd(EAdsType::interstitial, Action::Finish, Origin(InterstitialType), Reason::None);
    LastInterstitialTime = engine::RealClock::Now();
    IsPlayingInterstitial = false;
    CallOnce(InterstitialCloseHandle);
}

// ---------------------------------------------------------------------------------------
// Rewarded video

bool AdsManager::ShowRewardedVideo(ERewardVideoType from, Callback start, RewardCloseCallback close) {
    // A false result never calls the close callback passed in, unlike a refused interstitial; the
    // caller has to act on the return value itself.
    if (IsPlayingRewardedVideo) {
        // The running video's caller keeps its close callback; this request is refused.
        Debug::LogWarning("AdsManager: a rewarded video is already playing; request refused");
        return false;
    }
    // A request the platform side never started is given up: its caller is closed unrewarded.
    if (RewardedVideoCloseHandle) {
        Debug::LogWarning("AdsManager: an earlier rewarded request never started; it closes unrewarded");
        // The start callback is dropped uncalled, so a start event that comes late cannot reach
        // the abandoned caller.
        RewardedVideoStartHandle = nullptr;
        CallOnce(RewardedVideoCloseHandle, false);
    }
    // Recorded before the readiness test, so a Fail record below names this placement.
    RewardVideoType = from;
    CopperHearthHelper::SetAdsGameState();
    auto* bridge = TARVI::QZNative::Instance();
    const bool online = Online();
    // The bridge is asked only when online, and the stored result of the network test later tells
    // NetworkNotReachable apart from NotReady.
    if (online && bridge->IsRewardedVideoReady(false, "")) {
        // The handles are filled only on this path, so a refused request leaves nothing behind for
        // the next call to close.
        RewardedVideoStartHandle = std::move(start);
        RewardedVideoCloseHandle = std::move(close);
        bridge->ShowRewardedVideo(Name(from), true);
        return true;
    }
    TrackAd(EAdsType::rewardedVideo, Action::Fail, Origin(RewardVideoType), online ? Reason::NotReady : Reason::NetworkNotReachable);
    return false;
}

void AdsManager::OnRewardedVideoStart(const std::string& key, bool rewarded) {
    // The flag follows the bridge's event, not the request: from here until the close event,
    // further rewarded requests are refused.
    IsPlayingRewardedVideo = true;
    LogRed("开始播放激励视频");
    TrackAd(EAdsType::rewardedVideo, Action::Play, Origin(RewardVideoType), Reason::None);
    CallOnce(RewardedVideoStartHandle);
}

// Settles the reward by asking the bridge about the key. An unlocked key is tracked as Finish with
// no reason and gives the caller true; a locked one is tracked as Fail with UserCancel and gives
// false.
void AdsManager::OnRewardedVideoClose(const std::string& rvLockKey, bool rewarded) {
    IsPlayingRewardedVideo = false;
    // The platform side unlocks the key when the reward is due; its own flag is not used.
    const bool earned = TARVI::QZNative::Instance()->IsRewardItemUnlocked(rvLockKey);
    TrackAd(EAdsType::rewardedVideo, earned ? Action::Finish : Action::Fail, Origin(RewardVideoType),
            earned ? Reason::None : Reason::UserCancel);
    if (!RewardedVideoCloseHandle) Debug::LogWarning("AdsManager: rewarded video closed with no caller waiting");
    // The flag is already cleared and the handle emptied by now, so the callback may ask for
    // another video and that request's own handles are kept.
    CallOnce(RewardedVideoCloseHandle, earned);
    LogRed("激励视频播放完毕");
}

// Clicks carry only a number for the ad kind, so the placement is taken from the last one recorded
// for that kind. The banner has no placement and reports a fixed origin of 1; unknown numbers are
// ignored.
void AdsManager::OnAdsClick(int action) {
    switch (action) {
        case 1:
            LogRed("点击Banner广告");
            TrackAd(EAdsType::banner, Action::Click, 1, Reason::None);
            break;
        case 2:
            LogRed("点击插屏广告");
            TrackAd(EAdsType::interstitial, Action::Click, Origin(InterstitialType), Reason::None);
            break;
        case 3:
            LogRed("点击激励视频广告");
            TrackAd(EAdsType::rewardedVideo, Action::Click, Origin(RewardVideoType), Reason::None);
            break;
        case 4:
            LogRed("点击交叉推广");
            TrackAd(EAdsType::showCross, Action::Click, Origin(CrossType), Reason::None);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Cross-promotion

void AdsManager::ShowCross(ECrossType type, engine::RectTransform* tran, engine::Transform* a, engine::Transform* b,
                           engine::Transform* c) {
    // Removed ads and a missing view end quietly, while being offline or not ready is tracked as
    // Fail. Those records use the argument directly: CrossType changes only when a view is really
    // shown, so clicks on one already visible keep their origin.
    if (Common::IsAdsRemoved()) return;
    if (!Online()) {
        TrackAd(EAdsType::showCross, Action::Fail, Origin(type), Reason::NetworkNotReachable);
        return;
    }
    if (!CrossPromoView::Instance) return;
    if (!CrossPromoView::Instance->IsReady()) {
        TrackAd(EAdsType::showCross, Action::Fail, Origin(type), Reason::NotReady);
        LogRed("交叉推广未缓存成功");
        return;
    }
    LogRed("显示交叉推广");
    ShowCrossTest(type, tran, a, b, c);
}

// Nothing is tracked and CrossType stays as it was when the geometry cannot be computed, so a Play
// record is written only right before Show.
void AdsManager::ShowCrossTest(ECrossType type, engine::RectTransform* tran, engine::Transform* a, engine::Transform* b,
                               engine::Transform* c) {
    if (!CrossPromoView::Instance) return;
    CrossPromoView::Geometry g;
    if (!CrossPromoView::ComputeGeometry(tran, a, b, c, g)) return;
    CrossType = type;
    TrackAd(EAdsType::showCross, Action::Play, Origin(CrossType), Reason::None);
    // The height is passed on without its sign: -120 reaches the view as 120.
    CrossPromoView::Instance->Show(g.x, g.y, g.width, std::fabs(g.height), g.angle);
}

void AdsManager::HideCross() {
    if (!CrossPromoView::Instance) return;
    LogRed("隐藏交叉推广");
    CrossPromoView::Instance->Hide();
}

// Unsubscribes only if Init had bound the handlers and the bridge still exists. Waiting callbacks
// are dropped without being called, and a later Init subscribes afresh because g_inited is false
// again.
void AdsManager::Reset() {
    if (g_inited && TARVI::QZNative::Instance()) {
        auto* bridge = TARVI::QZNative::Instance();
        bridge->OnInterstitialStart.Remove(g_bindings.interstitialStart);
        bridge->OnInterstitialClose.Remove(g_bindings.interstitialClose);
        bridge->OnRewardedVideoStart.Remove(g_bindings.rewardedStart);
        bridge->OnRewardedVideoClose.Remove(g_bindings.rewardedClose);
        bridge->OnAdsClick.Remove(g_bindings.adsClick);
    }
    g_bindings = {};
    g_inited = false;
    IsPlayingInterstitial = false;
    InterstitialType = EInterstitialType::None;
    LastInterstitialTime = 0;
    InterstitialStartHandle = nullptr;
    InterstitialCloseHandle = nullptr;
    IsPlayingRewardedVideo = false;
    RewardVideoType = ERewardVideoType::None;
    RewardedVideoStartHandle = nullptr;
    RewardedVideoCloseHandle = nullptr;
    CrossType = ECrossType::None;
}
