/*
 * Ties the process-wide root object together: Awake names it and runs SuperOnAwake, which admits
 * one instance, and Start passes control through SuperOnStart to OnApplicationStart for the
 * admitted one. The background, foreground and more-game hooks forward to events that other code
 * can subscribe to. Messages from the platform enter through Native_Callback and go to the bridge.
 */
#include "native/YHApplication.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "native/QZNative.h"
#include "native/sound/YHSound2D.h"

ENGINE_REGISTER_COMPONENT(YHApplication, engine::Component) {
    t.Message("Native_Callback", &YHApplication::Native_Callback);
}

void YHApplication::Awake() {
    // Renamed before the single-instance check: a duplicate bears the name until it goes.
    gameObject()->SetName(kObjectName);
    SuperOnAwake();
}

bool YHApplication::SuperOnAwake() {
    // The reference tests false once its object is destroyed, so a later root can take the place
    // of a dead one; a repeat call on the registered instance passes.
    if (s_instance && s_instance.get() != this) {
        engine::Debug::LogError("QZLibrary: There can be only one instance for YHApplication. This gameObject would be destroyed");
        engine::Object::Destroy(gameObject());
        return false;
    }
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    s_instance = this;
    if (!GetComponent<YHSound2D>()) gameObject()->AddComponent<YHSound2D>();
    engine::GameObject::DontDestroyOnLoad(gameObject());
    return true;
}

void YHApplication::Start() {
    // A duplicate waiting for its destroy at the end of the frame does not start.
    if (s_instance.get() != this) return;
    SuperOnStart();
}

void YHApplication::SuperOnStart() { OnApplicationStart(); }

void YHApplication::ApplicationDidEnterBackground() { onApplicationDidEnterBackground.Invoke(); }

void YHApplication::ApplicationWillEnterForeground() { onApplicationWillEnterForeground.Invoke(); }

void YHApplication::OnApplicationStart() {}

void YHApplication::OnMoreGameEvent(MoreGameEvent e) { onMoreGameEventCallback.Invoke(e); }

void YHApplication::Native_Callback(const std::string& message) { TARVI::QZNative::Instance()->Native_Callback(message); }
