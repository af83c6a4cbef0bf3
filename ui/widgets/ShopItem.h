#pragma once
// The shop's cells: one outfit (SkinItem) or one pet (PetItem), each with a preview button,
// a buy button and a price for coins or a rewarded video. Both share one layout; what
// differs (table, owned and dressed state, messages, placements) is the subclass's.
#include <string>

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
    // The sale columns the cloth and pet tables share.
    template <class Table>
    static bool LookupRow(int id, Row& row) {
        const Table* t = Table::Tem(id);
        if (!t) return false;
        row = Row{t->GetWay, t->Price, t->Icon};
        return true;
    }
    // What an outfit cell and a pet cell do differently: their table, owned and dressed
    // state, messages and reports.
    struct Kind {
        const char* name;  // for the log
        bool isPet;
        const char* iconFolder;
        bool hidesBuyWhenOwned;  // the skin cell also hides its buy button on owned items
        bool (*lookup)(int id, Row& row);
        bool (*owned)(int id);
        bool (*dressed)(int id);
        void (*dress)(int id);
        void (*gain)(int id);  // own and dress
        void (*sendPreview)(int id);
        void (*trackGain)(int id, bool byVideo);
    };
    virtual const Kind& kind() const = 0;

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
    const Kind& kind() const override;
};

class PetItem : public ShopItem {
protected:
    const Kind& kind() const override;
};
