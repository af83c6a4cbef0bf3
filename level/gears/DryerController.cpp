/*
 * Matches the marks and the trick node to State, the trick being active only when beneficial; a
 * dryer without a Trick node still switches its marks.
 */
#include "level/gears/DryerController.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(DryerController, ToggleGearController) { t.Field("IsSkew", &DryerController::IsSkew); }

void DryerController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Dryer;
    FindMarks();
    if (auto* t = FindInParent("Trick")) TrickNode = t->gameObject();
}

void DryerController::DoChangeColor() {
    const bool good = State == MarkState::Beneficial;
    SetMarks(GreenNode, RedNode, good);
    if (TrickNode) TrickNode->SetActive(good);
}
