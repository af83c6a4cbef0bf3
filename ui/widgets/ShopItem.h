#pragma once
// The shop's cells: one outfit (SkinItem) or one pet (PetItem), each with a preview button,
// a buy button and a price for coins or a rewarded video. Both share one layout; what
// differs (table, owned and dressed state, messages, placements) is the subclass's.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/IBaseItem.h"

class ShopView;

class ShopItem : public engine::Component, public IBaseItem {
public:
    engine::Ref<ShopView> Owner;
    engine::Ref<engine::Transform> ButtonNode, VideoButton, CoinButton, CanBuyNode, PreviewButton, BuyButton, ChooseFrame;
    engine::Ref<engine::Text> PriceTxt;
    engine::Ref<engine::Image> Icon;
    // A rewarded video is asked for.
    bool IsClick = false;

    void Awake() override;
    // [owner, id]
    void SetData(const engine::Args& args) override;
    // [id]
    void Refresh(const engine::Args& args) override;
    void Hide() override;
    // Shows the choose frame exactly when this cell's item is the previewed one.
    void RefreshPreview();
    // The item's id, or -1 before it has one.
    int Id() const { return id_; }

protected:
    // What the row of the id says; false when the table has no such row.
    struct Row {
        int getWay = 0;  // 1 coins, 2 rewarded video, 0 not sold
        int price = 0;
        std::string icon;
    };
    virtual bool Lookup(int id, Row& row) const = 0;
    // The sale columns the cloth and pet tables share.
    template <class Table>
    static bool LookupRow(int id, Row& row) {
        const Table* t = Table::Tem(id);
        if (!t) return false;
        row = Row{t->GetWay, t->Price, t->Icon};
        return true;
    }
    virtual bool Owned(int id) const = 0;
    virtual bool Dressed(int id) const = 0;
    virtual void Dress(int id) = 0;
    virtual void Gain(int id) = 0;  // own and dress
    virtual void SendPreview(int id) = 0;
    virtual void TrackGain(int id, bool byVideo) = 0;
    virtual bool IsPet() const = 0;
    virtual const char* IconFolder() const = 0;
    // The skin cell also hides its buy button on owned items.
    virtual bool HidesBuyWhenOwned() const = 0;

private:
    void OnPreview();
    void OnBuy();
    // Dressed: show it and refresh the tab without re-sorting.
    void ShowDressed();
    // Both buttons dress an owned item; false when the item is not owned.
    bool DressIfOwned();
    int id_ = -1;
    Row row_;
};

class SkinItem : public ShopItem {
protected:
    bool Lookup(int id, Row& row) const override;
    bool Owned(int id) const override;
    bool Dressed(int id) const override;
    void Dress(int id) override;
    void Gain(int id) override;
    void SendPreview(int id) override;
    void TrackGain(int id, bool byVideo) override;
    bool IsPet() const override { return false; }
    const char* IconFolder() const override { return "UI/SkinIcon/"; }
    bool HidesBuyWhenOwned() const override { return true; }
};

class PetItem : public ShopItem {
protected:
    bool Lookup(int id, Row& row) const override;
    bool Owned(int id) const override;
    bool Dressed(int id) const override;
    void Dress(int id) override;
    void Gain(int id) override;
    void SendPreview(int id) override;
    void TrackGain(int id, bool byVideo) override;
    bool IsPet() const override { return true; }
    const char* IconFolder() const override { return "UI/PetIcon/"; }
    bool HidesBuyWhenOwned() const override { return false; }
};
