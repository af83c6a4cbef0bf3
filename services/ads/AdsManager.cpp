#include "services/ads/AdsManager.h"

#include "native/QZNative.h"

void AdsManager::RemoveBanner() { TARVI::QZNative::Instance()->RemoveBanner(); }

void AdsManager::BuyNoAds() {
    TARVI::QZNative::Instance()->SetAdsRemoved(true);
    RemoveBanner();
    // The cross-promotion view is hidden here once cross-promotion exists.
}
