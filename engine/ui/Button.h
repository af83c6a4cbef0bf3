#pragma once
// A clickable element: a click on it (or on a child without a click handler of its own)
// calls the click listeners while the button is interactable. A button that is not
// interactable still takes the click, so its parents do not get it either.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerClickHandler {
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

    void OnPointerClick(PointerEventData& eventData) override;
    static void Reflect(TypeBuilder<Button>& t);

private:
    bool interactable_ = true;
    Ref<Component> targetGraphic_;
    Event<> onClick_;
};

}  // namespace engine
