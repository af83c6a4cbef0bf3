#pragma once
// The order in which reward suits are offered; key "1" to "9". The pickers walk the rows
// cyclically from a stored cursor.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class RewardSkinTemplate : public TemplateTable<RewardSkinTemplate> {
public:
    std::string key;
    int ResultSkinId = 0;  // suit id offered through the win window's progress
    int LevelSkinId = 0;  // suit id of try-on outfits inside levels

private:
    friend class TemplateTable<RewardSkinTemplate>;
    static void BuildRows(std::vector<RewardSkinTemplate>& rows);
};
