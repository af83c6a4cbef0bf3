/*
 * Turns a node between two fixed rotations half a turn apart, picked by Stand. SetUpSwing snaps it
 * to its side at the start; later SwapSide changes only Stand and TargetRot, and Update does the
 * visible turn.
 */
#include "level/gears/SwingGearController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(SwingGearController, ToggleGearController) { t.Field("RotSpeed", &SwingGearController::RotSpeed); }

namespace {
const engine::Quaternion kTurned(0, 0, -1, 0);  // 180 degrees about y (w, x, y, z): over the rival's lane
const engine::Quaternion kRest(1, 0, 0, 0);     // over the player's lane

// Returns null for a stand on neither lane, and both callers then leave TargetRot untouched.
const engine::Quaternion* SideRotation(MarkStand stand) {
    if (stand == MarkStand::Npc) return &kTurned;
    if (stand == MarkStand::Player) return &kRest;
    return nullptr;
}
}  // namespace

void SwingGearController::SetUpSwing(const char* rotPath) {
    RotNode = FindInParent(rotPath);
    FindMarks();
    if (const engine::Quaternion* side = SideRotation(Stand)) {
        TargetRot = *side;
        SnapRotationYW(RotNode.get(), TargetRot);
    }
}

void SwingGearController::Update() {
    RevealStep();
    TurnToward(RotNode.get(), TargetRot, RotSpeed);
}

void SwingGearController::SwapSide() {
    // The else is essential: two separate tests would move a Player gear to Npc and straight back.
    if (Stand == MarkStand::Player) Stand = MarkStand::Npc;
    else if (Stand == MarkStand::Npc) Stand = MarkStand::Player;
    if (const engine::Quaternion* side = SideRotation(Stand)) TargetRot = *side;
}
