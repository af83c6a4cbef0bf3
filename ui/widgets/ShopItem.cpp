/*
 * Runs a shop cell from data to purchase, with the differences between outfits and pets held in a
 * Kind table of function pointers. SetData keeps the owner and Refresh loads the row that decides
 * which buttons show. Both buttons first try to dress an owned item; otherwise one previews it and
 * the other sells it for coins or a rewarded video. Every successful purchase goes through gain,
 * ShowDressed and trackGain in that order. The previewed id is shared by all cells through
 * ShopView::CurrentChooseIndex.
 */
#include "ui/widgets/ShopItem.h"

#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Sprite.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "services/ads/RewardAdsManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/views/ShopView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/UiNodes.h"

void ShopItem::Awake() {
    engine::Transform* t = transform();
    ButtonNode = uinodes::Node(t, "ButtonNode");
    VideoButton = uinodes::Node(t, "ButtonNode/Video");
    CoinButton = uinodes::Node(t, "ButtonNode/Coin");
    CanBuyNode = uinodes::Node(t, "ButtonNode/Coin/CanBuy");
    PriceTxt = uinodes::Get<engine::Text>(t, "ButtonNode/Coin/Tip");
    PreviewButton = uinodes::Node(t, "PreviewBtn");
    BuyButton = uinodes::Node(t, "BuyBtn");
    ChooseFrame = uinodes::Node(t, "ChooseFrame");
    Icon = uinodes::Get<engine::Image>(t, "Content");
    EventHandle::RegistEvent<EventHandle::Click>(PreviewButton.get(), [this](engine::GameObject*) { OnPreview(); });
    EventHandle::RegistEvent<EventHandle::Click>(BuyButton.get(), [this](engine::GameObject*) { OnBuy(); });
}

void ShopItem::SetData(const engine::Args& args) {
    Owner = engine::Ref<ShopView>(args.Get<ShopView*>(0, nullptr));
    // Refresh takes the id alone, at position 0, so the arguments are repacked; later Refresh
    // calls keep the Owner set here.
    Refresh(engine::Args::Of(args.Get<int>(1, -1)));
}

void ShopItem::Refresh(const engine::Args& args) {
    // Undoes an earlier Hide when the cell is used again.
    gameObject()->SetActive(true);
    id_ = args.Get<int>(0, -1);
    // Cleared before the lookup: a failed one then leaves getWay 0, and OnBuy cannot charge the
    // price of the item shown before.
    row_ = Row{};
    if (!kind().lookup(id_, row_)) {
        engine::Debug::LogError(std::string(kind().name) + ": no table row for " + std::to_string(id_));
        Hide();
        return;
    }
    if (kind().owned(id_)) {
        uinodes::SetActive(ButtonNode.get(), false);
        // Set in both branches, because a reused cell may still have the button hidden from an
        // owned item.
        if (kind().hidesBuyWhenOwned) uinodes::SetActive(BuyButton.get(), false);
        uinodes::SetActive(ChooseFrame.get(), kind().dressed(id_));
    } else {
        uinodes::SetActive(ButtonNode.get(), true);
        if (kind().hidesBuyWhenOwned) uinodes::SetActive(BuyButton.get(), true);
        uinodes::SetActive(ChooseFrame.get(), false);
        const bool video = row_.getWay == 2;
        uinodes::SetActive(VideoButton.get(), video);
        uinodes::SetActive(CoinButton.get(), !video);
        // A balance equal to the price is enough, matching the check in OnBuy.
        if (!video) uinodes::SetActive(CanBuyNode.get(), PlayerData::CoinCount() >= row_.price);
        if (PriceTxt) PriceTxt->SetText(std::to_string(row_.price));
    }
    if (Icon) {
        Icon->SetSprite(engine::Resources::Load<engine::Sprite>(kind().iconFolder + row_.icon));
        Icon->SetNativeSize();
    }
}

void ShopItem::Hide() { gameObject()->SetActive(false); }

void ShopItem::RefreshPreview() { uinodes::SetActive(ChooseFrame.get(), id_ == ShopView::CurrentChooseIndex); }

void ShopItem::ShowDressed() {
    kind().sendPreview(id_);
    if (Owner) Owner->Refresh(false);
}

bool ShopItem::DressIfOwned() {
    // A false return tells the button handlers to go on with their own preview or sale.
    if (!kind().owned(id_)) return false;
    kind().dress(id_);
    ShowDressed();
    return true;
}

void ShopItem::OnPreview() {
    // Ids start at 1 here: the -1 of a cell without data, and 0, do nothing.
    if (id_ <= 0 || DressIfOwned()) return;
    // Set before the owner is told, because each cell's RefreshPreview compares its id with this
    // value.
    ShopView::CurrentChooseIndex = id_;
    kind().sendPreview(id_);
    if (Owner) Owner->RefreshPreview(kind().isPet);
}

void ShopItem::OnBuy() {
    if (id_ <= 0 || DressIfOwned()) return;
    if (row_.getWay == 2) {
        // One request at a time: further clicks are dropped until one of the callbacks below
        // clears the flag.
        if (IsClick) return;
        IsClick = true;
        // The callbacks may come after the cell is destroyed, so they hold a Ref and test it
        // instead of using a bare this.
        engine::Ref<ShopItem> self(this);
        // The cell may be refreshed to another item while the video plays; gain and the report use
        // the id that was asked for.
        const int id = id_;
        RewardAdsManager::ShowRewardAds(
            kind().isPet ? AdsManager::ERewardVideoType::Shop_Pet : AdsManager::ERewardVideoType::Shop_Skin,
            [self, id](bool granted) {
                if (!self) return;
                if (granted) {
                    self->kind().gain(id);
                    self->ShowDressed();
                    self->kind().trackGain(id, true);
                } else {
                    MessageBox::Create(Common::GetString("ui_error_3"));
                }
                self->IsClick = false;
            },
            [self] {
                if (self) self->IsClick = false;
            });
        return;
    }
    // Only getWay 1 sells for coins; a row with 0 stops here without a message.
    if (row_.getWay != 1) return;
    if (PlayerData::CoinCount() < row_.price) {
        MessageBox::Create("Have No Enough Money!");
        return;
    }
    // Paid before the item is given: 500 coins and a price of 300 leave 200, and the event goes
    // out once the new balance is stored.
    PlayerData::SetCoinCount(PlayerData::CoinCount() - row_.price);
    EventListenerManager::SendEvent(ConstantDefine::COIN_REFRESH);
    kind().gain(id_);
    ShowDressed();
    kind().trackGain(id_, false);
}

const ShopItem::Kind& SkinItem::kind() const {
    // Filled by position, so the entries must keep the order of Kind's fields. The lambdas capture
    // nothing, which is what lets them become plain function pointers; the cell's id always comes
    // in as an argument.
    static const Kind skin{
        "SkinItem",
        false,
        "UI/SkinIcon/",
        true,
        [](int id, Row& row) { return LookupRow<ClothTemplate>(id, row); },
        [](int id) { return PlayerData::CheckSkinOwn(id); },
        [](int id) { return id == PlayerData::GetCurrentBoySkinIndex() || id == PlayerData::GetCurrentGirlSkinIndex(); },
        [](int id) { PlayerData::DressSkin(id); },
        [](int id) { PlayerData::GetNewSkin(id); },
        [](int id) { EventListenerManager::SendEvent(ConstantDefine::PREVIEW_SKIN, id); },
        [](int id, bool byVideo) {
            using T = CopperHearthHelper::GetSkinType;
            CopperHearthHelper::TrackGetSkin(id, static_cast<int>(byVideo ? T::Shop_Video : T::Shop_Coin));
        },
    };
    return skin;
}

const ShopItem::Kind& PetItem::kind() const {
    // Same field order as the skin table. Here hidesBuyWhenOwned is false, so Refresh leaves the
    // pet cell's buy button as it is.
    static const Kind pet{
        "PetItem",
        true,
        "UI/PetIcon/",
        false,
        [](int id, Row& row) { return LookupRow<PetTemplate>(id, row); },
        [](int id) { return PlayerData::CheckPetOwn(id); },
        [](int id) { return id == PlayerData::GetCurrentPetIndex(); },
        [](int id) { PlayerData::DressPet(id); },
        [](int id) { PlayerData::GetNewPet(id); },
        [](int id) { EventListenerManager::SendEvent(ConstantDefine::PREVIEW_PET, id); },
        [](int id, bool byVideo) {
            using T = CopperHearthHelper::GetPetType;
            CopperHearthHelper::TrackGetPet(id, static_cast<int>(byVideo ? T::Shop_Video : T::Shop_Coin));
        },
    };
    return pet;
}

ENGINE_REGISTER_COMPONENT(SkinItem, engine::Component) {}
ENGINE_REGISTER_COMPONENT(PetItem, engine::Component) {}
