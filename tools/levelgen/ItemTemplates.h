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

namespace item {
inline constexpr const char* LoveBuff = "SceneObj/Buff/LoveCar";
inline constexpr const char* HateBuff = "SceneObj/Buff/HateBike";
inline constexpr const char* SpecialCar = "SceneObj/Buff/SpecialCar";
inline constexpr const char* ShootBuff = "SceneObj/Buff/ShootBuff";
inline constexpr const char* RopeBuff = "SceneObj/Buff/SkipRope";
inline constexpr const char* PopcornBuff = "SceneObj/Buff/Popcorn";
inline constexpr const char* Coin = "SceneObj/Coin";
inline constexpr const char* BrokenDoor = "SceneObj/BrokenDoor";
inline constexpr const char* BrokenPole = "SceneObj/BrokenPole";
inline constexpr const char* WindUp = "SceneObj/WindUp";
inline constexpr const char* WindDown = "SceneObj/WindDown";
inline constexpr const char* ClearBuff = "SceneObj/ClearBuff";
inline constexpr const char* Multiple = "SceneObj/Multiple";
inline constexpr const char* GlassMark = "SceneObj/GlassMark";
}  // namespace item

// "SceneObj/RewardCloth/Dress_<n>", n = 1..RewardClothCount: a body-level outfit piece.
inline constexpr int RewardClothCount = 4;
std::string RewardClothPath(int n);
// "SceneObj/PetItem/Pet_<id>": a pet pickup of pet id 1..8.
std::string PetItemPath(int petId);

// The outfit colours of a boy (gender 1) or girl (2) outfit number 1..14.
struct OutfitLook {
    unsigned top, bottom, hair;
};
OutfitLook Outfit(int gender, int clothIndex);

void WriteItemTemplates(ContentWriter& out);

}  // namespace levelgen
