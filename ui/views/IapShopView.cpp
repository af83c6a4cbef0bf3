/*
 * Lists the products in IapKeys as cells under the scroll content. Init and any later Refresh go
 * through the same helper, which gets one function to create a cell and one to update it. The
 * close button and a finished bundle purchase share OnClose as their way out.
 */
#include "ui/views/IapShopView.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "ui/UIManager.h"
#include "ui/views/TapView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"
#include "ui/widgets/ViewItemRefreshHelper.h"

void IapShopView::Awake() {
    engine::Transform* t = transform();
    CloseBtn = uinodes::Node(t, "Close");
    ShopItemContent = uinodes::Node(t, "ScrollView/Viewport/Content");
    TitleNode = uinodes::Node(t, "Title");
    EventHandle::RegistEvent<EventHandle::Click>(CloseBtn.get(), [this](engine::GameObject*) { OnClose(); });
}

void IapShopView::Init(const engine::Args& args) {
    BaseView::Init(args);
    if (TitleNode && CommonHelper::IsNotchScreen()) {
        engine::Vector3 p = TitleNode->localPosition();
        // Moves the title 90 units down, clear of the notch.
        TitleNode->SetLocalPosition({p.x, p.y - 90, p.z});
    }
    Refresh();
}

void IapShopView::Refresh() {
    ViewItemRefreshHelper::RefreshItem<IapShopItem, std::string>(
        ShopItemList, IapKeys,
        [this](const std::string& key) {
            const auto& prefab = PreloadResourceData::IapShopItemPrefab;
            engine::GameObject* go = prefab ? engine::Content::Instantiate(*prefab, ShopItemContent.get(), false) : nullptr;
            IapShopItem* item = go ? go->GetComponent<IapShopItem>() : nullptr;
            // Without a prefab, or without an IapShopItem on it, nothing is added, so ShopItemList
            // holds real cells and may be shorter than IapKeys.
            if (!item) return;
            go->SetName(key);
            go->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
            // The cell is given this view along with its key, while an update passes the key
            // alone.
            item->SetData(engine::Args::Of(this, key));
            ShopItemList.emplace_back(item);
        },
        [](IapShopItem& item, const std::string& key) { item.Refresh(engine::Args::Of(key)); });
}

void IapShopView::OnClose() {
    UIManager::CloseWindow<IapShopView>(true);
    UIManager::OpenWindow<TapView>();
}

void IapShopView::BundleBuyFinished() { OnClose(); }

ENGINE_REGISTER_COMPONENT(IapShopView, BaseView) {}
