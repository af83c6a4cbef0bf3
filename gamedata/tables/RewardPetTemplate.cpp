/*
 * Fills the try-on order: pets 4 down to 1, then 8 to 5.
 */
#include "gamedata/tables/RewardPetTemplate.h"

void RewardPetTemplate::BuildRows(std::vector<RewardPetTemplate>& rows) {
    rows = {
        {{}, "1", 4}, {{}, "2", 3}, {{}, "3", 2}, {{}, "4", 1}, {{}, "5", 8}, {{}, "6", 7}, {{}, "7", 6}, {{}, "8", 5},
    };
}
