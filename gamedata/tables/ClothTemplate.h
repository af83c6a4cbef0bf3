#pragma once
// One outfit of one figure; key = cloth id "1" to "28".
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class ClothTemplate : public TemplateTable<ClothTemplate> {
public:
    std::string key;
    int ClothIndex = 0;  // 1 to 14 within its gender; picks the outfit node of a model
    int GetWay = 0;  // 1 coins, 2 rewarded video, 0 not sold in the shop
    int Gender = 0;  // 1 boy, 2 girl
    int Price = 0;  // coins
    std::string Icon;  // under "UI/SkinIcon/"
    std::string Prefab;  // try-on pickup under "SceneObj/Clothes/"

private:
    friend class TemplateTable<ClothTemplate>;
    static void BuildRows(std::vector<ClothTemplate>& rows);
};
