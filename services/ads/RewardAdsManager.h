#pragma once
// The one call through which gameplay and windows ask for a rewarded video. Offline or
// not ready it shows the failure toast and calls the error callback; otherwise the close
// callback reports whether the reward was earned. The caller always gets exactly one of
// the two. Main thread only.
#include <functional>

#include "services/ads/AdsManager.h"

class RewardAdsManager {
public:
    static void ShowRewardAds(AdsManager::ERewardVideoType type, AdsManager::RewardCloseCallback onRewardClose,
                              std::function<void()> onErrorFun);
};
