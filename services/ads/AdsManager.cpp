#include "services/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "native/QZNative.h"

void AdsManager::RemoveBanner() { TARVI::QZNative::Instance()->RemoveBanner(); }

void AdsManager::BuyNoAds() {
    TARVI::QZNative::Instance()->SetAdsRemoved(true);
    RemoveBanner();
    HideCross();
}

void AdsManager::ShowInterstitial(EInterstitialType from, Callback, Callback) {
    engine::Debug::Log("AdsManager: interstitial " + std::to_string(static_cast<int>(from)));
}

void AdsManager::ResetInterstitialTimer() {}

void AdsManager::HideCross() {}
