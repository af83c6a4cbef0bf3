/*
 * Each row pairs two suits: the win window's reward first, then the in-level try-on.
 */
#include "gamedata/tables/RewardSkinTemplate.h"

void RewardSkinTemplate::BuildRows(std::vector<RewardSkinTemplate>& rows) {
    rows = {
        {{}, "1", 14, 11}, {{}, "2", 6, 9}, {{}, "3", 9, 6},  {{}, "4", 2, 14}, {{}, "5", 11, 1},
        {{}, "6", 3, 2},   {{}, "7", 10, 10}, {{}, "8", 8, 8}, {{}, "9", 1, 3},
    };
}
