#pragma once
// The one call that gameplay and windows use to show a rewarded video.
#include <functional>

#include "services/ads/AdsManager.h"

class RewardAdsManager {
public:
    // onRewardClose(granted) when the video closes; onErrorFun when none can be shown.
    static void ShowRewardAds(AdsManager::ERewardVideoType type, AdsManager::RewardCloseCallback onRewardClose,
                              std::function<void()> onErrorFun);
    // Replaces the video for tests and the desktop: answers each request at once.
    static inline std::function<void(AdsManager::ERewardVideoType, AdsManager::RewardCloseCallback, std::function<void()>)> Player;
};
