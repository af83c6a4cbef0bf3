#include "services/iap/IapManager.h"

#include "engine/core/Log.h"

void IapManager::Buy(const std::string& productKey, IapOrigin, const std::string&, std::function<void()>) {
    engine::Debug::Log("IapManager: no store to buy " + productKey);
}

void IapManager::Init(SDKType sdkType) { employedSdkType = sdkType; }

void IapManager::RestoreIap() {}

void IapManager::RestorePurchase() { RestoreIap(); }
