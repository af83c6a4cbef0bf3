#pragma once
// The ads facade: banner, interstitials, rewarded videos and cross-promotion. Only the
// grant of the ads removal is here so far.
class AdsManager {
public:
    // A product that removes ads was granted.
    static void BuyNoAds();
};
