/*
 * Puts two checks, network and then readiness, in front of the facade's rewarded video. A request
 * stopped by either goes through Refuse, which tells the player, records the failure and then the
 * caller. Once the facade accepts a request, its outcome travels through the close callback
 * instead.
 */
#include "services/ads/RewardAdsManager.h"

#include <memory>
#include <utility>

#include "engine/app/Application.h"
#include "gamedata/Common.h"
#include "native/QZNative.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/widgets/MessageBox.h"

namespace {

void Refuse(AdsManager::ERewardVideoType type, const char* toastKey, CopperHearthHelper::AdsFailReason reason,
            const std::function<void()>& onErrorFun) {
    MessageBox::Create(Common::GetString(toastKey));
    CopperHearthHelper::TrackADS(AdsManager::Name(AdsManager::EAdsType::rewardedVideo),
                                 static_cast<int>(AdsManager::EActionType::Fail), static_cast<int>(type), static_cast<int>(reason));
    if (onErrorFun) onErrorFun();
}

}  // namespace

void RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType type, AdsManager::RewardCloseCallback onRewardClose,
                                     std::function<void()> onErrorFun) {
    // Checked before readiness, so an offline request is tracked as NetworkNotReachable even when
    // no video is loaded either.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Refuse(type, "ui_error_1", CopperHearthHelper::AdsFailReason::NetworkNotReachable, onErrorFun);
        return;
    }
    if (!TARVI::QZNative::Instance()->IsRewardedVideoReady(false, "")) {
        Refuse(type, "ui_error_2", CopperHearthHelper::AdsFailReason::NotReady, onErrorFun);
        return;
    }
    // A request the facade refuses (a video already playing) still ends with the error
    // callback, so the caller's button never stays locked.
    if (!AdsManager::ShowRewardedVideo(type, nullptr, std::move(onRewardClose))) {
        // Only the close callback was moved away, so onErrorFun is still usable. This path shows
        // no toast and tracks nothing here.
        if (onErrorFun) onErrorFun();
    }
}
