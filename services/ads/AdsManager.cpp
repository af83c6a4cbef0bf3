#include "services/ads/AdsManager.h"

#include "engine/core/Log.h"

void AdsManager::BuyNoAds() {
    // Storing the removal in the native bridge, removing the banner and hiding the
    // cross-promotion view need the bridge, which is not part of the game yet: until then
    // the grant is only logged, so nothing claims the ads are gone.
    engine::Debug::LogWarning("AdsManager.BuyNoAds: the native bridge is not available; ads removal not stored");
}
