#pragma once
// Relays of engine UI events to one callback each, put on a node by RegistEvent. Every
// window and cell wires its buttons through the Click relay.
#include <functional>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

class EventHandle {
public:
    // Calls back with the relay's own object.
    class EventBase : public engine::Component {
    public:
        std::function<void(engine::GameObject*)> callBack;

    protected:
        void Relay() {
            if (callBack) callBack(gameObject());
        }
    };
    // Calls back with the relay's own object and the pointer event.
    class Event2Base : public engine::Component {
    public:
        std::function<void(engine::GameObject*, engine::PointerEventData&)> callBack;

    protected:
        void Relay(engine::PointerEventData& e) {
            if (callBack) callBack(gameObject(), e);
        }
    };

    class Click : public EventBase, public engine::IPointerClickHandler {
    public:
        void OnPointerClick(engine::PointerEventData&) override { Relay(); }
    };
    class Up : public EventBase, public engine::IPointerUpHandler {
    public:
        void OnPointerUp(engine::PointerEventData&) override { Relay(); }
    };
    class Down : public EventBase, public engine::IPointerDownHandler {
    public:
        void OnPointerDown(engine::PointerEventData&) override { Relay(); }
    };
    class Exit : public EventBase, public engine::IPointerExitHandler {
    public:
        void OnPointerExit(engine::PointerEventData&) override { Relay(); }
    };
    class Submit : public EventBase, public engine::ISubmitHandler {
    public:
        void OnSubmit(engine::BaseEventData&) override { Relay(); }
    };
    class Select : public EventBase, public engine::ISelectHandler {
    public:
        void OnSelect(engine::BaseEventData&) override { Relay(); }
    };
    class Deselect : public EventBase, public engine::IDeselectHandler {
    public:
        void OnDeselect(engine::BaseEventData&) override { Relay(); }
    };
    class PointerDown : public Event2Base, public engine::IPointerDownHandler {
    public:
        void OnPointerDown(engine::PointerEventData& e) override { Relay(e); }
    };
    class PointerUp : public Event2Base, public engine::IPointerUpHandler {
    public:
        void OnPointerUp(engine::PointerEventData& e) override { Relay(e); }
    };
    class Drag : public Event2Base, public engine::IDragHandler {
    public:
        void OnDrag(engine::PointerEventData& e) override { Relay(e); }
    };
    class BeginDrag : public Event2Base, public engine::IBeginDragHandler {
    public:
        void OnBeginDrag(engine::PointerEventData& e) override { Relay(e); }
    };
    class EndDrag : public Event2Base, public engine::IEndDragHandler {
    public:
        void OnEndDrag(engine::PointerEventData& e) override { Relay(e); }
    };
    class Hover : public Event2Base, public engine::IPointerEnterHandler {
    public:
        void OnPointerEnter(engine::PointerEventData& e) override { Relay(e); }
    };

    // Takes relay T on the node's object (adding one when it has none) and sets its
    // callback, replacing an earlier one. Null when the node is null.
    template <class T, class F>
    static T* RegistEvent(engine::GameObject* node, F&& callback) {
        static_assert(std::is_base_of_v<EventBase, T> || std::is_base_of_v<Event2Base, T>);
        if (!node) return nullptr;
        T* relay = node->GetComponent<T>();
        if (!relay) relay = node->AddComponent<T>();
        relay->callBack = std::forward<F>(callback);
        return relay;
    }
    template <class T, class F>
    static T* RegistEvent(engine::Transform* node, F&& callback) {
        return RegistEvent<T>(node ? node->gameObject() : nullptr, std::forward<F>(callback));
    }
};
