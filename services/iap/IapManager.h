#pragma once
// In-app purchases.
#include <functional>
#include <string>

class IapManager {
public:
    enum class IapOrigin { TapView = 1, IapShop = 2, ResultPop = 3 };
    // The receipt verifier.
    enum class SDKType { Adjust = 2 };

    static inline SDKType employedSdkType = SDKType::Adjust;
    static void Init(SDKType sdkType);
    // Grants again the products recorded as bought.
    static void RestoreIap();
    // The settings window's restore button.
    static void RestorePurchase();
    // Buys a store product; onSuccess runs once it is granted.
    static void Buy(const std::string& productKey, IapOrigin origin, const std::string& iapId, std::function<void()> onSuccess);
};
