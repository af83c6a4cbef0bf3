/*
 * Registers the sink's handler under the message name Native_Callback and creates the sink on an
 * object with the bridge's callback name, so that messages addressed by name reach it.
 */
#include "tests/platform/CallbackSink.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "platform/BridgeProtocol.h"

ENGINE_REGISTER_COMPONENT(CallbackSink, engine::Component) { t.Message("Native_Callback", &CallbackSink::Native_Callback); }

CallbackSink* CallbackSink::Create() {
    auto* go = engine::GameObject::Create(platform::BridgeProtocol::kCallbackObject);
    return go->AddComponent<CallbackSink>();
}
