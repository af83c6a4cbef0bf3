#pragma once
// Templates of what the runners touch and throw: food, buff pickups, try-on clothes and
// pets, coins, breakable doors and poles, wind, multiplier gates and glass marks, the bags,
// the effects of the start-up catalogue, and the pet models.
#include <string>
#include <vector>

#include "tools/levelgen/ContentWriter.h"

namespace levelgen {

struct FoodKind {
    std::string path;
    double change;  // love (or body weight) gained; negative loses
};

// Food of love levels, good ones first.
const std::vector<FoodKind>& LoveFoods();
// Food of body-weight levels.
const std::vector<FoodKind>& WeightFoods();

// The outfit colours of a boy (gender 1) or girl (2) outfit number 1..14.
struct OutfitLook {
    unsigned top, bottom, hair;
};
OutfitLook Outfit(int gender, int clothIndex);

void WriteItemTemplates(ContentWriter& out);

}  // namespace levelgen
