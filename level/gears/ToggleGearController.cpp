/*
 * Runs the common hit sequence, calling the virtual ChangeState so that a derived gear can replace
 * the change and keep the sound and effect.
 */
#include "level/gears/ToggleGearController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"

ENGINE_REGISTER_COMPONENT(ToggleGearController, NoncentralBaseController) {
    t.Field("GreenNode", &ToggleGearController::GreenNode).Field("RedNode", &ToggleGearController::RedNode);
}

void ToggleGearController::FindMarks() {
    // A mark that is not found keeps the value it already had.
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
}

void ToggleGearController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("hit");
    ChangeState();
    CreateHitEffect();
}

void ToggleGearController::DoChangeColorOverturn() {
    DoChangeColor();
    // Comes after DoChangeColor, which sets the marks the normal way round.
    SetMarks(GreenNode, RedNode, State == MarkState::Harmful);
}

void ToggleGearController::ChangeState() {
    // State must flip first, or the old state would be displayed.
    Flip();
    DoChangeColor();
}
