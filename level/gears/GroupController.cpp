#include "level/gears/GroupController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(GroupController, NoncentralBaseController) {
    t.Field("Count", &GroupController::Count)
        .Field("BeneficialFoodPrefab", &GroupController::BeneficialFoodPrefab)
        .Field("HarmfulFoodPrefab", &GroupController::HarmfulFoodPrefab)
        .Field("RotOffsetY", &GroupController::RotOffsetY)
        .Field("IsSkew", &GroupController::IsSkew)
        .Field("IsShowEffect", &GroupController::IsShowEffect)
        .Field("GreenNode", &GroupController::GreenNode)
        .Field("RedNode", &GroupController::RedNode);
}

void GroupController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Group;
    FoodNode = FindInParent("FoodNode");
    BeneficialFoodNode = FindInParent("FoodNode/BeneficialFood");
    HarmfulFoodNode = FindInParent("FoodNode/HarmfulFood");
    BlanketNode = FindInParent("BlanketNode");
    CarpetNode = FindInParent("Carpet");
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
}

void GroupController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    Flip();
    DoChangeColor();
    CommonHelper::PlayAudio("hit");
    CreateHitEffect();
}

namespace {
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

void GroupController::DoChangeColor() {
    if (State == MarkState::Harmful) {
        SetMarks(GreenNode, RedNode, false);
        ShowFood(HarmfulFoodNode.get(), BeneficialFoodNode.get());
    } else if (State == MarkState::Beneficial) {
        SetMarks(GreenNode, RedNode, true);
        ShowFood(BeneficialFoodNode.get(), HarmfulFoodNode.get());
    }
}

void GroupController::DoChangeColorOverturn() {
    if (State == MarkState::Harmful) {
        SetMarks(GreenNode, RedNode, true);
        ShowFood(BeneficialFoodNode.get(), HarmfulFoodNode.get());
    } else if (State == MarkState::Beneficial) {
        SetMarks(GreenNode, RedNode, false);
        ShowFood(HarmfulFoodNode.get(), BeneficialFoodNode.get());
    }
}

void GroupController::ChangeState() {
    Flip();
    DoChangeColor();
}
