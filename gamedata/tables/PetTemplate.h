#pragma once
// Pets; key = pet id "1" to "10" (0 means no pet elsewhere). Pets 9 and 10 are the hell
// and heaven pets.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class PetTemplate : public TemplateTable<PetTemplate> {
public:
    std::string key;
    int GetWay = 0;  // 1 coins, 2 rewarded video, 0 not sold
    int Price = 0;  // coins
    std::string Icon;  // under "UI/PetIcon/"
    std::string Prefab;  // under "Pet/"
    float Scale = 1.f;  // uniform scale of the model

private:
    friend class TemplateTable<PetTemplate>;
    static void BuildRows(std::vector<PetTemplate>& rows);
};
