/*
 * Keeps one persistent object that, while armed, counts unscaled time and then asks for the
 * configuration again.
 */
#include "resources/levels/NetWorkListen.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "resources/levels/WebApi.h"

ENGINE_REGISTER_COMPONENT(NetWorkListen, engine::Component) {}

void NetWorkListen::Open() {
    if (!Inst) {
        engine::GameObject* go = engine::GameObject::Create("NetWorkListen");
        engine::GameObject::DontDestroyOnLoad(go);
        Inst = go->AddComponent<NetWorkListen>();
    }
    Inst->StartCheak = true;
}

void NetWorkListen::Close() {
    if (!Inst) return;
    engine::Object::Destroy(Inst->gameObject());
    Inst = nullptr;
}

void NetWorkListen::Update() {
    if (!StartCheak) return;
    time += engine::Time::unscaledDeltaTime();
    if (time >= CheakGap) {
        // Disarmed before the request, so an Open made during it stays in force. The overshoot
        // carries over: 1.03 leaves 0.03 for the next round.
        StartCheak = false;
        time -= CheakGap;
        WebApi::GetConfig();
    }
}

void NetWorkListen::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}
