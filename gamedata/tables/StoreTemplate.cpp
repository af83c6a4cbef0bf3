/*
 * Lists one plain product and two bundles that share price, coins, cloths and pets but have
 * separate store product ids.
 */
#include "gamedata/tables/StoreTemplate.h"

void StoreTemplate::BuildRows(std::vector<StoreTemplate>& rows) {
    rows = {
        {{}, "NoAds", "st20210914mvlnoads", 0.99f, "", 1, 0, "", "", "NO ADS"},
        {{}, "ShopBundle", "st20210926mvlbundle499", 1.99f, "", 1, 12000, "2,9,20,22", "2,8", "ALL IN ONE BUNDLE"},
        {{}, "PopBundle", "st20210926mvlbundle299", 1.99f, "", 1, 12000, "2,9,20,22", "2,8", "ALL IN ONE BUNDLE"},
    };
}
