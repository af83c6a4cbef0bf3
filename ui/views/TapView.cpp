/*
 * Looks up and wires the start window's nodes in Awake, fills them on Init, and on a tap hands
 * over to the level or another window. Two things it uses lie outside its own node tree: the coin
 * window, which Init opens and Close closes, and the cross-promo node, which Init moves under the
 * window's parent. That is why Close hides the promo and OnDestroy destroys it explicitly. Coins,
 * ownership and level rows are read from PlayerData and the tables at each refresh, so no copy of
 * them is kept here.
 */
#include "ui/views/TapView.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/StoreTemplate.h"
#include "level/GameLogic.h"
#include "native/QZNative.h"
#include "services/consent/TopGdprTips.h"
#include "services/iap/IapManager.h"
#include "ui/UIManager.h"
#include "ui/views/ChangeSceneView.h"
#include "ui/views/CoinView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/LevelCaption.h"
#include "ui/widgets/StageStrip.h"
#include "ui/widgets/UiNodes.h"

void TapView::Awake() {
    engine::Transform* t = transform();
    // Fills the level node, both texts, the grid and the two stage icons, which Init and
    // RefreshLevelTip use later.
    LevelCaption::FindInto(t, *this);
    StartButton = uinodes::Node(t, "BG");
    SkinButton = uinodes::Node(t, "SkinBtn");
    ShopRedPoint = uinodes::Node(t, "SkinBtn/RedPoint");
    IapShopButton = uinodes::Node(t, "IapShopBtn");
    LevelButton = uinodes::Node(t, "LevelBtn");
    SettingButton = uinodes::Node(t, "SettingBtn");
    NoAdsButton = uinodes::Node(t, "NoAdsBtn");
    if (engine::Transform* cross = uinodes::Node(t, "CrossPromo")) CrossPromoNode = dynamic_cast<engine::RectTransform*>(cross);

    EventHandle::RegistEvent<EventHandle::Click>(StartButton.get(), [this](engine::GameObject*) { OnStart(); });
    EventHandle::RegistEvent<EventHandle::Click>(SkinButton.get(), [](engine::GameObject*) {
        UIManager::CloseWindow<TapView>(true);
        UIManager::OpenWindowByName("ShopView", -1, {});
    });
    EventHandle::RegistEvent<EventHandle::Click>(IapShopButton.get(), [](engine::GameObject*) {
        UIManager::CloseWindow<TapView>(true);
        UIManager::OpenWindowByName("IapShopView", -1, {});
    });
    EventHandle::RegistEvent<EventHandle::Click>(SettingButton.get(), [this](engine::GameObject*) {
        UIManager::OpenWindowByName("SettingView", -1, {});
        CommonHelper::HideCross(CrossPromoNode.get());
    });
    EventHandle::RegistEvent<EventHandle::Click>(LevelButton.get(), [this](engine::GameObject*) {
        UIManager::OpenWindowByName("LevelView", -1, {});
        CommonHelper::HideCross(CrossPromoNode.get());
    });
    EventHandle::RegistEvent<EventHandle::Click>(NoAdsButton.get(), [this](engine::GameObject*) {
        const StoreTemplate* row = StoreTemplate::Tem("NoAds");
        // The purchase callback holds its own reference to the button instead of this, so it reads
        // no field of the window when the purchase finishes. A missing NoAds row passes an empty
        // product id.
        engine::Ref<engine::Transform> button = NoAdsButton;
        IapManager::Buy("NoAds", IapManager::IapOrigin::TapView, row ? row->IapId : std::string(), [button] {
            uinodes::SetActive(button.get(), false);
        });
    });
    // Brings the promo back after the settings or level button has hidden it. The callback
    // captures this, so the listener has to be unregistered in OnDestroy.
    EventListenerManager::RegisterEventListener<>(this, ConstantDefine::SHOW_CROSS, [this] {
        CommonHelper::ShowCross(AdsManager::ECrossType::TapView, CrossPromoNode.get());
    });
    uinodes::SetActive(LevelButton.get(), false);
}

void TapView::Init(const engine::Args& args) {
    BaseView::Init(args);
    if (LevelNode && CommonHelper::IsNotchScreen()) {
        engine::Vector3 p = LevelNode->localPosition();
        LevelNode->SetLocalPosition({p.x, p.y - 50, p.z});
    }
    RefreshLevelTip();
    RefreshShopRedPoint();
    UIManager::OpenWindow<CoinView>();
    uinodes::SetActive(NoAdsButton.get(), !TARVI::QZNative::Instance()->IsAdsRemoved());
    uinodes::SetActive(IapShopButton.get(), !PlayerData::CheckShopBundleBought());
    // Moving the node comes before ShowCross, so the promo is already under its final parent when
    // it is shown.
    if (CrossPromoNode) CrossPromoNode->SetParent(transform()->parent(), true);
    TopGdprTips::Create();
    CommonHelper::ShowCross(AdsManager::ECrossType::TapView, CrossPromoNode.get());
    LevelCaption::Show(LevelTxt.get(), LevelInfo.get());
}

void TapView::RefreshLevelTip() { StageStrip::Build(LevelGrid.get(), LeftStageIcon.get(), RightStageIcon.get()); }

// The dot lights when at least one unowned cloth or pet with GetWay 1 is affordable. The price
// test includes equality: with 500 coins an item at 500 lights it and one at 501 does not. Pets
// are searched only when no cloth matched, and ids without a table row are skipped.
void TapView::RefreshShopRedPoint() {
    const int coins = PlayerData::CoinCount();
    bool show = false;
    for (int id : PreloadResourceData::ClothList) {
        const ClothTemplate* row = ClothTemplate::Tem(id);
        if (row && !PlayerData::CheckSkinOwn(id) && row->GetWay == 1 && row->Price <= coins) {
            show = true;
            break;
        }
    }
    if (!show) {
        for (int id : PreloadResourceData::PetList) {
            const PetTemplate* row = PetTemplate::Tem(id);
            if (row && !PlayerData::CheckPetOwn(id) && row->GetWay == 1 && row->Price <= coins) {
                show = true;
                break;
            }
        }
    }
    uinodes::SetActive(ShopRedPoint.get(), show);
}

void TapView::OnStart() {
    UIManager::CloseWindow<TapView>(true);
    // Nothing from here on touches a field of the window just closed. Either body-change flag
    // selects the _92 column. A value of 1 outside a reward level opens the scene-change window
    // first; any other value, or a missing row, which counts as 0, starts the game directly.
    const LevelTemplate* row = LevelTemplate::Tem(PlayerData::CurrentLevelIndex());
    const bool ab = PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win;
    const int addition = row ? (ab ? row->IsAdditionLevel_92 : row->IsAdditionLevel) : 0;
    if (addition == 1 && !GameLogic::IsRewardLevel) UIManager::OpenWindow<ChangeSceneView>(-1, engine::Args::Of(true));
    else GameLogic::StartGameByTap();
}

void TapView::Close() {
    BaseView::Close();
    // The promo is no longer a child of this window, so closing the window does not cover it.
    CommonHelper::HideCross(CrossPromoNode.get());
    UIManager::CloseWindow<CoinView>(true);
}

void TapView::OnDestroy() {
    // Having been moved to the window's parent, the node would stay in the scene after the window
    // is gone.
    if (CrossPromoNode) engine::Object::Destroy(CrossPromoNode->gameObject());
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::SHOW_CROSS);
    BaseView::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(TapView, BaseView) {}
