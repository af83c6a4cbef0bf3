#pragma once
// Component singleton: one object per concrete type T, named after T and kept under the
// persistent object "Boot". The instance is held as a Ref, so a destroyed one is never
// handed out; once an instance of T has been destroyed, Instance gives null for the rest
// of the process. Main thread only.
//
//   class GameDownloaderManager : public MonoSingleton<GameDownloaderManager> { ... };
//   ENGINE_REGISTER_COMPONENT(GameDownloaderManager, MonoSingleton<GameDownloaderManager>) {}
#include <string>

#include "base/Singleton.h"
#include "base/TypeName.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

template <class T>
class MonoSingleton : public engine::Component {
public:
    // The live instance: the held one, else an active T found in the loaded scenes, else a
    // new object under "Boot". Null after applicationIsQuitting was set.
    static T* Instance() {
        EnterRegistry();
        if (T* held = mInstance.get()) return held;
        if (applicationIsQuitting) return nullptr;
        if (T* found = engine::GameObject::FindObjectOfType<T>()) {
            mInstance = found;
            return found;
        }
        engine::GameObject* go = engine::GameObject::Create(TypeNameOf<T>());
        T* created = go->AddComponent<T>();
        mInstance = created;
        engine::GameObject* boot = parent.get();
        if (!boot) {
            boot = engine::GameObject::Find("Boot");
            if (!boot) boot = engine::GameObject::Create("Boot");
            parent = boot;
        }
        engine::GameObject::DontDestroyOnLoad(boot);
        go->transform()->SetParent(boot->transform());
        return mInstance.get();
    }

    void Awake() override {
        EnterRegistry();
        if (!mInstance) mInstance = static_cast<T*>(this);
        if (mInstance.get() != this) {
            engine::Transform* up = transform()->parent();
            const int children = up ? up->childCount() : 0;
            engine::Debug::LogWarning("Destroy unused instances of " + TypeNameOf<T>() + "   Boot has/have " +
                                      std::to_string(children) + " child(ren)");
            engine::Object::Destroy(gameObject());
        }
        if (engine::Transform* up = transform()->parent()) engine::GameObject::DontDestroyOnLoad(up->gameObject());
        Init();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

    virtual void Init() {}
    virtual void Dispose() {}

    void Startup() {}

    // Dispose, forget the instance and destroy this object at the end of the frame.
    void DestroySelf() {
        Dispose();
        if (mInstance.get() == this) mInstance.reset();
        engine::Object::Destroy(gameObject());
    }

    static bool IsApplicationQuitting() { return applicationIsQuitting; }

protected:
    static void EnterRegistry() {
        if (entered) return;
        entered = true;
        SingletonRegistry::Enter([] {
            mInstance.reset();
            parent.reset();
            applicationIsQuitting = false;
        });
    }

    static inline bool entered = false;
    static inline engine::Ref<T> mInstance;
    static inline bool applicationIsQuitting = false;
    static inline engine::Ref<engine::GameObject> parent;
};
