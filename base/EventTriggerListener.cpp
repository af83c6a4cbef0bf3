/*
 * Keeps one listener per object, made on demand by Get, and passes a click first to the OnClick
 * delegate and then to the OnEngineClick event.
 */
#include "base/EventTriggerListener.h"

#include "engine/scene/Object.h"
#include "engine/scene/TypeRegistry.h"

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* found = go->GetComponent<EventTriggerListener>()) return found;
    // Reached only without a listener: an existing one is returned as it is, so delegates set by
    // earlier callers stay until someone overwrites them.
    auto* listener = go->AddComponent<EventTriggerListener>();
    listener->OnEngineClick = std::make_shared<engine::Event<>>();
    return listener;
}

void EventTriggerListener::Remove(engine::GameObject* go) {
    if (!go) return;
    if (auto* listener = go->GetComponent<EventTriggerListener>()) engine::Object::Destroy(listener);
}

void EventTriggerListener::Remove(engine::Component* component) {
    if (component) Remove(component->gameObject());
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& e) {
    // The click may destroy this listener; keep what the second call needs.
    std::shared_ptr<engine::Event<>> engineClick = OnEngineClick;
    Relay(OnClick, e);
    if (engineClick) engineClick->Invoke();
}

ENGINE_REGISTER_COMPONENT(EventTriggerListener, engine::Component) {}
