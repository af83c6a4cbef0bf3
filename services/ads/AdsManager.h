#pragma once
// The ads facade: banner, interstitials, rewarded videos and cross-promotion. So far only
// the banner removal and the grant of the ads removal are here.
class AdsManager {
public:
    // Rewarded-video placement; the member name is also the reward unlock key.
    enum class ERewardVideoType {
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
};
