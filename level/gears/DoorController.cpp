/*
 * Turns a door node between two angles about y to match State. DoChangeColor picks TargetRot and
 * Update eases toward it.
 */
#include "level/gears/DoorController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(DoorController, ToggleGearController) { t.Field("RotSpeed", &DoorController::RotSpeed); }

void DoorController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Door;
    FindMarks();
    RotNode = FindInParent("DoorNode");
}

void DoorController::Start() {
    BaseController::Start();
    DoChangeColor();
    // DoChangeColor must come first to set TargetRot; the snap then starts the door in place
    // instead of swinging at load.
    SnapRotationYW(RotNode.get(), TargetRot);
}

void DoorController::Update() {
    RevealStep();
    TurnToward(RotNode.get(), TargetRot, RotSpeed);
}

void DoorController::DoChangeColor() {
    if (State == MarkState::Harmful) {
        TargetRot = engine::Quaternion(1, TargetRot.x, 0, TargetRot.z);
        SetMarks(GreenNode, RedNode, false);
    } else if (State == MarkState::Beneficial) {
        // With w first, 0.7 and -0.7 make a turn of -90 degrees about y.
        TargetRot = engine::Quaternion(0.7f, TargetRot.x, -0.7f, TargetRot.z);
        SetMarks(GreenNode, RedNode, true);
    }
}
