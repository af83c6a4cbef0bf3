/*
 * Registers the course's pickup and obstacle components with the engine's type registry and
 * defines what the few active ones do. The registration blocks bind field names to members. The
 * two buff pickups then settle their BuffType in Awake, which replaces whatever value the field
 * held before. GraduallyChangeWeight also ties its life to the level-change event, while
 * BrokenController charges its penalty through the runner passed in.
 */
#include "level/items/ItemBaseController.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "level/GameLogic.h"
#include "level/character/CharacterBaseController.h"
#include "level/items/BrokenController.h"
#include "level/items/BuffBaseController.h"
#include "level/items/ClothController.h"

ENGINE_REGISTER_COMPONENT(ItemBaseController, engine::Component) { t.Field("ContainNode", &ItemBaseController::ContainNode); }
ENGINE_REGISTER_COMPONENT(FoodBaseController, ItemBaseController) {
    t.Field("ChangeWeightNumber", &FoodBaseController::ChangeWeightNumber);
}
ENGINE_REGISTER_COMPONENT(ImmediatelyChangeWeight, FoodBaseController) {}
ENGINE_REGISTER_COMPONENT(BuffBaseController, ItemBaseController) {
    t.Field("Duration", &BuffBaseController::Duration)
        .Field("Interval", &BuffBaseController::Interval)
        .Field("RejectBuffTypeList", &BuffBaseController::RejectBuffTypeList)
        .Field("BuffType", &BuffBaseController::BuffType);
}
ENGINE_REGISTER_COMPONENT(GraduallyChangeWeight, BuffBaseController) {
    t.Field("ChangeWeightNumber", &GraduallyChangeWeight::ChangeWeightNumber);
}
ENGINE_REGISTER_COMPONENT(GraduallyShoot, BuffBaseController) {}
ENGINE_REGISTER_COMPONENT(ClothController, ItemBaseController) {
    t.Field("SuitId", &ClothController::SuitId).Field("ChangeWeightNumber", &ClothController::ChangeWeightNumber);
}
ENGINE_REGISTER_COMPONENT(RewardClothController, ItemBaseController) {
    t.Field("ClothIndexs", &RewardClothController::ClothIndexs)
        .Field("ChangeWeightNumber", &RewardClothController::ChangeWeightNumber);
}
ENGINE_REGISTER_COMPONENT(PetController, ItemBaseController) { t.Field("PetId", &PetController::PetId); }
ENGINE_REGISTER_COMPONENT(CoinController, ItemBaseController) { t.Field("CoinNumber", &CoinController::CoinNumber); }
ENGINE_REGISTER_COMPONENT(BrokenController, engine::Component) {
    t.Field("Ani", &BrokenController::Ani).Field("LoveAddCount", &BrokenController::LoveAddCount).Field("IsHit", &BrokenController::IsHit);
}
ENGINE_REGISTER_COMPONENT(CharacterFlyController, engine::Component) {
    t.Field("FlyLocalHeight", &CharacterFlyController::FlyLocalHeight)
        .Field("ChangeNeedRecover", &CharacterFlyController::ChangeNeedRecover);
}
ENGINE_REGISTER_COMPONENT(MultipleController, engine::Component) { t.Field("Multiple", &MultipleController::Multiple); }

void ItemBaseController::SetContainNodeVisible(bool visible) {
    // Only the model node is switched; the item's own object keeps its state. An item without a
    // node is left as it is.
    if (ContainNode) ContainNode->SetActive(visible);
}

void ItemBaseController::SetRotation() {
    if (auto* animation = GetComponent<engine::Animation>()) animation->SetEnabled(true);
}

void GraduallyChangeWeight::Awake() {
    // The sign picks the buff: 5 gives GainWeight, -5 gives LostWeight, and 0 also falls to
    // LostWeight.
    BuffType = ChangeWeightNumber > 0 ? BuffType::GainWeight : BuffType::LostWeight;
    // The callback captures this, so OnDestroy has to unregister it before the component is gone.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_LEVEL, [this](LevelChangeType) {
        // A level change removes only objects with this exact name; other pickups of this type
        // ignore the event.
        if (gameObject()->name() == "SpecialCar") engine::Object::Destroy(gameObject());
    });
}

void GraduallyChangeWeight::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_LEVEL); }

void GraduallyShoot::Awake() { BuffType = BuffType::GraduallyShoot; }

void GraduallyShoot::Start() { engine::Object::Destroy(gameObject()); }

// IsHit lets the first call through and stops later ones: with the default LoveAddCount the first
// runner gets ChangeWeight(-10) and a second gets nothing. The animation is optional, the penalty
// is not.
void BrokenController::Broken(CharacterBaseController& runner) {
    if (IsHit) return;
    if (Ani) Ani->Play("Broken");
    runner.ChangeWeight(LoveAddCount);
    IsHit = true;
}
