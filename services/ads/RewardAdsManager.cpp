#include "services/ads/RewardAdsManager.h"

#include "engine/core/Log.h"

void RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType type, std::function<void(bool)>,
                                     std::function<void()> onErrorFun) {
    engine::Debug::LogWarning("RewardAdsManager: no rewarded video for placement " +
                              std::to_string(static_cast<int>(type)));
    if (onErrorFun) onErrorFun();
}
