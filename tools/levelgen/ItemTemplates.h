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
// The love (or weight) a food of the path changes; 0 for a path that is no food.
double FoodChange(const std::string& foodPath);

// What the other pickups change a runner's value by, all told.
inline constexpr double kClothChange = 5;     // a try-on outfit
inline constexpr double kBreakChange = -10;   // a door or pole broken through
inline constexpr double kBuffTick = 2;        // a love (rope) buff's change per tick; hate (popcorn) loses as much
inline constexpr double kBuffDuration = 3;    // seconds
inline constexpr double kBuffInterval = 0.3;  // seconds between ticks
inline constexpr double kBuffChange = kBuffTick * kBuffDuration / kBuffInterval;

// The food a glass box lets fall: the same as the food of the path, but it stays in the
// lane below the box ("SceneObj/BoxFood/<kind>").
std::string BoxFoodPath(const std::string& foodPath);

// The outfit colours of a boy (gender 1) or girl (2) outfit number 1..14.
struct OutfitLook {
    unsigned top, bottom, hair;
};
OutfitLook Outfit(int gender, int clothIndex);

void WriteItemTemplates(ContentWriter& out);

}  // namespace levelgen
