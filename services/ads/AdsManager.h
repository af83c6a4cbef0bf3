#pragma once
// The ads facade: banner, interstitials, rewarded videos and cross-promotion. The banner
// removal and the grant of the ads removal are complete; interstitials, videos and the
// cross-promotion have their minimal bodies until the ads work lands.
#include <functional>

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class AdsManager {
public:
    using Callback = std::function<void()>;
    using RewardCloseCallback = std::function<void(bool)>;

    enum class EInterstitialType { None = 0, SucceeView = 1, FailedView = 2 };
    enum class ECrossType { None = 0, TapView = 1, SuccessView = 2 };
    // Rewarded-video placement.
    enum class ERewardVideoType {
        None = 0,
        Level_Balloon = 1,
        Level_Aircraft = 2,
        Multiplicity_Coin = 3,
        Level_Result_Skin = 4,
        Into_Reward_Level = 5,
        Shop_Skin = 6,
        Level_TryOn_Skin = 7,
        Level_TryOn_Pet = 8,
        Shop_Pet = 9,
        Level_Skip = 10,
        Failed_Skip = 11,
        Choose_Heaven = 12,
        Choose_Hell = 13,
    };

    static void RemoveBanner();
    // A product that removes ads was granted.
    static void BuyNoAds();

    static void ShowInterstitial(EInterstitialType from, Callback start, Callback close);
    static void ResetInterstitialTimer();
    static void HideCross();
};
