#pragma once
// The ads facade: banner, interstitials, rewarded videos and cross-promotion. So far only
// the banner removal and the grant of the ads removal are here.
class AdsManager {
public:
    static void RemoveBanner();
    // A product that removes ads was granted.
    static void BuyNoAds();
};
