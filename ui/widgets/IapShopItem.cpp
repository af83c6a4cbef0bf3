/*
 * Fills a store cell from its product's table row and starts the purchase. SetData keeps the
 * owning view and passes the key to Refresh, which either hides the cell or shows it as a bundle
 * or as the ads removal. OnBuy uses the key and row that Refresh stored, and the finished purchase
 * is reported to the owner, not to the cell.
 */
#include "ui/widgets/IapShopItem.h"

#include <charconv>
#include <string>

#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "gamedata/Common.h"
#include "gamedata/tables/StoreTemplate.h"
#include "services/iap/IapManager.h"
#include "ui/views/IapShopView.h"
#include "ui/widgets/EventHandle.h"
#include "ui/widgets/UiNodes.h"

void IapShopItem::Awake() {
    engine::Transform* t = transform();
    TitleTxt = uinodes::Get<engine::Text>(t, "Text");
    PriceNode = uinodes::Node(t, "PriceNode");
    PriceTxt = uinodes::Get<engine::Text>(t, "PriceNode/Price");
    BuyBtn = uinodes::Node(t, "BuyBtn");
    AdsNode = uinodes::Node(t, "AdsBg");
    BundleNode = uinodes::Node(t, "BundleBg");
    CoinTip = uinodes::Get<engine::Text>(t, "BundleBg/Items/Coin/Count");
    SkinTip = uinodes::Get<engine::Text>(t, "BundleBg/Items/Skin/Count");
    PetTip = uinodes::Get<engine::Text>(t, "BundleBg/Items/Pet/Count");
    EventHandle::RegistEvent<EventHandle::Click>(BuyBtn.get(), [this](engine::GameObject*) { OnBuy(); });
    // Taken before Refresh starts the pulse, so this is the resting scale each cycle returns to.
    if (PriceNode) OriginScale = PriceNode->localScale();
}

// Counts one more than the commas: "3,7,12" gives 3 and "5" gives 1. Entries are not checked, so a
// trailing comma counts as one more.
int IapShopItem::CountIds(const std::string& ids) {
    if (ids.empty()) return 0;
    int n = 1;
    for (char c : ids) n += c == ',';
    return n;
}

std::string IapShopItem::PriceText(float price) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is cut at res.ptr. 4.99 becomes "$4.99"
    // and 5 becomes "$5", without padded decimals.
    auto res = std::to_chars(buf, buf + sizeof buf, price);
    return "$" + std::string(buf, res.ptr);
}

void IapShopItem::SetData(const engine::Args& args) {
    Owner = engine::Ref<IapShopView>(args.Get<IapShopView*>(0, nullptr));
    Refresh(engine::Args::Of(args.Get<std::string>(1, std::string())));
}

void IapShopItem::Refresh(const engine::Args& args) {
    // The cell may have been hidden by an earlier refresh, so it is switched on first and the
    // checks below hide it again where needed.
    gameObject()->SetActive(true);
    IapKey = args.Get<std::string>(0, std::string());
    Config = StoreTemplate::Tem(IapKey);
    if (!Config) {
        engine::Debug::LogError("IapShopItem: no StoreTemplate row " + IapKey);
        Hide();
        return;
    }
    if (IapKey != "NoAds") {
        // The bundle's own preference is 1 once it was bought.
        if (engine::PlayerPrefs::GetInt(IapKey, 0) == 1) {
            Hide();
            return;
        }
        uinodes::SetActive(AdsNode.get(), false);
        uinodes::SetActive(BundleNode.get(), true);
        if (CoinTip) CoinTip->SetText("X " + std::to_string(Config->CoinCount));
        if (SkinTip) SkinTip->SetText("SKIN X " + std::to_string(CountIds(Config->SkinIds)));
        if (PetTip) PetTip->SetText("PET X " + std::to_string(CountIds(Config->PetIds)));
        // Stops the pulse of an earlier refresh, so two loops never drive the same node's scale.
        PriceButtonScale.Kill(false);
        if (PriceNode) {
            auto seq = engine::tween::Sequence::Create();
            // Half a second down to 0.9 and half a second back, a one-second cycle.
            seq.Append(engine::tween::DOScale(PriceNode.get(), 0.9f, 0.5f)).Append(engine::tween::DOScale(PriceNode.get(), OriginScale, 0.5f));
            seq.SetLoops(-1);
            seq.SetTarget(this);
            PriceButtonScale = seq;
        }
    } else {
        if (Common::IsAdsRemoved()) {
            Hide();
            return;
        }
        uinodes::SetActive(AdsNode.get(), true);
        uinodes::SetActive(BundleNode.get(), false);
    }
    if (TitleTxt) TitleTxt->SetText(Config->Name);
    if (PriceTxt) PriceTxt->SetText(PriceText(Config->productPrice));
}

void IapShopItem::Hide() { gameObject()->SetActive(false); }

void IapShopItem::OnBuy() {
    if (!Config) return;
    // The callback gets copies of the owner and the bundle flag, so it does not depend on the
    // cell, which may hold another key by then.
    engine::Ref<IapShopView> owner = Owner;
    const bool bundle = IapKey == "ShopBundle";
    IapManager::Buy(IapKey, IapManager::IapOrigin::IapShop, Config->IapId, [owner, bundle] {
        if (!owner) return;
        if (bundle) owner->BundleBuyFinished();
        else owner->Refresh();
    });
}

ENGINE_REGISTER_COMPONENT(IapShopItem, engine::Component) {}
