/*
 * Turns left-button pointer events into a held flag and calls to the click listeners. A click goes
 * through Press, which checks IsInteractable itself, so code that calls Press directly meets the
 * same condition.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Button::targetGraphic() const { return dynamic_cast<Graphic*>(targetGraphic_.get()); }
void Button::SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

void Button::Press() {
    if (IsInteractable()) onClick_.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && IsInteractable()) pressed_ = true;
}

// Clears without looking at the mouse button or at IsInteractable, so a button made
// non-interactable while held does not stay pressed.
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("interactable", &Button::interactable_); }

ENGINE_REGISTER_COMPONENT(Button, Component) { Button::Reflect(t); }

}  // namespace engine
