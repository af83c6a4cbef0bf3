#pragma once
// In-app purchases.
#include <functional>
#include <string>

class IapManager {
public:
    enum class IapOrigin { TapView = 1, IapShop = 2, ResultPop = 3 };
    // Buys a store product; onSuccess runs once it is granted.
    static void Buy(const std::string& productKey, IapOrigin origin, const std::string& iapId, std::function<void()> onSuccess);
};
