#pragma once
// A clickable element: a click on it (or on a child without handlers of its own) calls the
// click listeners while the button is interactable. The button takes the press as well, so
// a press handler on a parent does not steal its clicks; a button that is not interactable
// still takes both, so its parents get neither.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // The graphic that shows the button's state (often the Image on the same object).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    // Listeners; Add returns a token for Remove.
    Event<>& onClick() { return onClick_; }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    // What a click does: calls the listeners when interactable.
    void Press();

    // Held down by the pointer (for the pressed look).
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }
    static void Reflect(TypeBuilder<Button>& t);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Component> targetGraphic_;
    Event<> onClick_;
};

}  // namespace engine
