/*
 * Keeps a good and a bad set of food on a carpet and shows one of them at a time. A hit runs
 * through the toggle base, which flips State and calls DoChangeColor; that ends in ShowGood, where
 * marks and food change together.
 */
#include "level/gears/GroupController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(GroupController, ToggleGearController) {
    t.Field("Count", &GroupController::Count)
        .Field("BeneficialFoodPrefab", &GroupController::BeneficialFoodPrefab)
        .Field("HarmfulFoodPrefab", &GroupController::HarmfulFoodPrefab)
        .Field("RotOffsetY", &GroupController::RotOffsetY)
        .Field("IsSkew", &GroupController::IsSkew)
        .Field("IsShowEffect", &GroupController::IsShowEffect);
}

void GroupController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Group;
    FoodNode = FindInParent("FoodNode");
    BeneficialFoodNode = FindInParent("FoodNode/BeneficialFood");
    HarmfulFoodNode = FindInParent("FoodNode/HarmfulFood");
    BlanketNode = FindInParent("BlanketNode");
    CarpetNode = FindInParent("Carpet");
    FindMarks();
}

namespace {
// Either node may be null, and the early return keeps a missing shown node out of the loop. Each
// child gets its own effect half a unit above it, so three items give three effects.
void ShowFood(engine::Transform* shown, engine::Transform* hidden) {
    level::SetVisible(hidden, false);
    level::SetVisible(shown, true);
    if (!shown) return;
    for (engine::Transform* child : shown->children()) {
        level::SpawnAt(PreloadResourceData::EatFoodEffectPrefab, child->position() + engine::Vector3(0, 0.5f, 0),
                       "Particles/Effect_Eat");
    }
}
}  // namespace

void GroupController::ShowGood(bool good) {
    SetMarks(GreenNode, RedNode, good);
    if (good) ShowFood(BeneficialFoodNode.get(), HarmfulFoodNode.get());
    else ShowFood(HarmfulFoodNode.get(), BeneficialFoodNode.get());
}

void GroupController::DoChangeColor() {
    // Any other state leaves marks and food as they are, so a gear without a good or bad state is
    // not forced into one.
    if (State == MarkState::Harmful || State == MarkState::Beneficial) ShowGood(State == MarkState::Beneficial);
}

void GroupController::DoChangeColorOverturn() {
    // Shows the opposite of State without changing it: a Beneficial carpet calls ShowGood(false)
    // and displays the harmful food, and a later DoChangeColor brings the true picture back.
    if (State == MarkState::Harmful || State == MarkState::Beneficial) ShowGood(State == MarkState::Harmful);
}
