#include "services/ads/RewardAdsManager.h"

#include "gamedata/Common.h"
#include "ui/widgets/MessageBox.h"

void RewardAdsManager::ShowRewardAds(AdsManager::ERewardVideoType type, AdsManager::RewardCloseCallback onRewardClose,
                                     std::function<void()> onErrorFun) {
    if (Player) {
        Player(type, std::move(onRewardClose), std::move(onErrorFun));
        return;
    }
    // No video can be shown yet.
    MessageBox::Create(Common::GetString("ui_error_3"));
    if (onErrorFun) onErrorFun();
}
