#pragma once
// The order of try-on pets in levels; key "1" to "8".
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class RewardPetTemplate : public TemplateTable<RewardPetTemplate> {
public:
    std::string key;
    int LevelPetId = 0;

private:
    friend class TemplateTable<RewardPetTemplate>;
    static void BuildRows(std::vector<RewardPetTemplate>& rows);
};
