/*
 * Swings a pole between the lanes on a hit, changing Stand but never State.
 */
#include "level/gears/HandrailController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(HandrailController, SwingGearController) {}

void HandrailController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Handrail;
    SetUpSwing("Pole");
}

void HandrailController::ChangeState() {
    if (Stand == MarkStand::Neutrality) return;
    SwapSide();
    // Read after the swap: a pole leaving the player's side now has Stand Npc, which turns green
    // on.
    SetMarks(GreenNode, RedNode, Stand == MarkStand::Npc);
}
