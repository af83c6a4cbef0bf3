#pragma once
// The in-app store the start screen opens: the shop bundle and the ad removal, one cell each
// while they can still be bought. Leaving it always returns to the start screen.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "ui/BaseView.h"
#include "ui/widgets/IapShopItem.h"

class IapShopView : public BaseView {
public:
    std::vector<std::string> IapKeys{"ShopBundle", "NoAds"};
    engine::Ref<engine::Transform> CloseBtn, ShopItemContent, TitleNode;
    std::vector<engine::Ref<IapShopItem>> ShopItemList;

    void Awake() override;
    void Init(const engine::Args& args) override;
    void Refresh();
    // The bundle was bought: back to the start screen, which then hides its store button.
    void BundleBuyFinished();

private:
    void OnClose();
};
