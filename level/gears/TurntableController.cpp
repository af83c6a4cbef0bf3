/*
 * Swings food between the lanes on a hit: Stand changes, State stays, and the marks are worked out
 * from both.
 */
#include "level/gears/TurntableController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(TurntableController, SwingGearController) {
    t.Field("FoodPrefab", &TurntableController::FoodPrefab)
        .Field("RotOffsetY", &TurntableController::RotOffsetY)
        .Field("IsShowEffect", &TurntableController::IsShowEffect);
}

void TurntableController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Turntable;
    SetUpSwing("Cylinder");
    FoodNode = FindInParent("Cylinder/FoodNode");
}

void TurntableController::ChangeState() {
    SwapSide();
    ChangeMark();
}

void TurntableController::DoChangeColor() {
    // Harmful food over the rival's lane gives green; once a hit swings it to the player, the same
    // State gives red.
    const bool green = State == MarkState::Harmful ? Stand != MarkStand::Player : Stand == MarkStand::Player;
    SetMarks(GreenNode, RedNode, green);
}
