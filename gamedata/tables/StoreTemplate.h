#pragma once
// In-app products; key = product key. What a purchase grants follows the key
// (PlayerData::BuyIap), not IsNoAds.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class StoreTemplate : public TemplateTable<StoreTemplate> {
public:
    std::string key;
    std::string IapId;  // the store's product id
    float productPrice = 0.f;  // shown in the store window
    std::string Icon;
    int IsNoAds = 0;
    int CoinCount = 0;  // coins granted
    std::string SkinIds;  // cloth ids granted, joined by ","
    std::string PetIds;  // pet ids granted, joined by ","
    std::string Name;  // title in the store window

private:
    friend class TemplateTable<StoreTemplate>;
    static void BuildRows(std::vector<StoreTemplate>& rows);
};
