/*
 * Wires the two buttons of the bundle offer: one starts the purchase of the PopBundle store row,
 * the other closes the window. Neither handler captures the instance; both close the window by
 * class.
 */
#include "ui/views/BundlePopView.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/tables/StoreTemplate.h"
#include "services/iap/IapManager.h"
#include "ui/UIManager.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"

void BundlePopView::Awake() {
    BuyBtn = uinodes::Node(transform(), "Node/Btns/SureBtn");
    NoThanks = uinodes::Node(transform(), "Node/Btns/NoThanks");
    EventHandle::RegistEvent<EventHandle::Click>(BuyBtn.get(), [](engine::GameObject*) {
        const StoreTemplate* row = StoreTemplate::Tem("PopBundle");
        if (!row) {
            engine::Debug::LogError("BundlePopView: no StoreTemplate row PopBundle; the offer closes");
            UIManager::CloseWindow<BundlePopView>(true);
            return;
        }
        // The window stays open until Buy runs this callback. COIN_REFRESH then makes a CoinView
        // that is listening read the stored balance again and show it at once, without counting
        // up.
        IapManager::Buy("PopBundle", IapManager::IapOrigin::ResultPop, row->IapId, [] {
            UIManager::CloseWindow<BundlePopView>(true);
            EventListenerManager::SendEvent(ConstantDefine::COIN_REFRESH);
        });
    });
    EventHandle::RegistEvent<EventHandle::Click>(NoThanks.get(), [](engine::GameObject*) { UIManager::CloseWindow<BundlePopView>(true); });
}

ENGINE_REGISTER_COMPONENT(BundlePopView, BaseView) {}
