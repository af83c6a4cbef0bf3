#pragma once
// One cell of the in-app store: a store product with its title, price and contents.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "ui/widgets/IBaseItem.h"

class IapShopView;
class StoreTemplate;

class IapShopItem : public engine::Component, public IBaseItem {
public:
    engine::Ref<IapShopView> Owner;
    std::string IapKey;
    const StoreTemplate* Config = nullptr;
    engine::Ref<engine::Text> TitleTxt, PriceTxt, CoinTip, SkinTip, PetTip;
    engine::Ref<engine::Transform> PriceNode, BuyBtn, AdsNode, BundleNode;
    engine::tween::Tween PriceButtonScale;
    engine::Vector3 OriginScale{1, 1, 1};

    void Awake() override;
    // [owner, key]
    void SetData(const engine::Args& args) override;
    // [key]
    void Refresh(const engine::Args& args) override;
    void Hide() override;

    // The number of comma-separated entries of a list of ids ("" has none).
    static int CountIds(const std::string& ids);
    // "$" and the price in its shortest decimal form.
    static std::string PriceText(float price);

private:
    void OnBuy();
};
