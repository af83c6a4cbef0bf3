#pragma once
// The one call that gameplay and windows use to show a rewarded video. Until the ads
// facade plays videos, every request fails through the error callback.
#include <functional>

#include "services/ads/AdsManager.h"

class RewardAdsManager {
public:
    static void ShowRewardAds(AdsManager::ERewardVideoType type, std::function<void(bool)> onRewardClose,
                              std::function<void()> onErrorFun);
};
