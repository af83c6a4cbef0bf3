#pragma once
// Relays the UI's pointer events of its object to delegates, each called with the object
// and the event data when set. Get adds one on demand.
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

class EventTriggerListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler,
                             public engine::IDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IInitializePotentialDragHandler {
public:
    using VoidDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

    VoidDelegate OnClick;
    VoidDelegate OnDown;
    VoidDelegate OnEnter;
    VoidDelegate OnExit;
    VoidDelegate OnUp;
    VoidDelegate OnDragging;
    VoidDelegate OnBeginDragging;
    VoidDelegate OnEndDragging;
    VoidDelegate OnInitializePotentialDragging;
    // Called after OnClick; made (empty) by Get when Get adds the listener.
    std::shared_ptr<engine::Event<>> OnEngineClick;

    // The object's listener, added (with a new OnEngineClick) when it has none.
    static EventTriggerListener* Get(engine::GameObject* go);
    // Destroys the object's listener, if any.
    static void Remove(engine::GameObject* go);
    static void Remove(engine::Component* component);
    // Kept for callers of the shared click sound; does nothing.
    static void SetCommonClick(engine::GameObject*, bool) {}

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override { Relay(OnDown, e); }
    void OnPointerEnter(engine::PointerEventData& e) override { Relay(OnEnter, e); }
    void OnPointerExit(engine::PointerEventData& e) override { Relay(OnExit, e); }
    void OnPointerUp(engine::PointerEventData& e) override { Relay(OnUp, e); }
    void OnDrag(engine::PointerEventData& e) override { Relay(OnDragging, e); }
    void OnBeginDrag(engine::PointerEventData& e) override { Relay(OnBeginDragging, e); }
    void OnEndDrag(engine::PointerEventData& e) override { Relay(OnEndDragging, e); }
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { Relay(OnInitializePotentialDragging, e); }

private:
    void Relay(const VoidDelegate& d, engine::PointerEventData& e) {
        if (d) d(gameObject(), e);
    }
};
