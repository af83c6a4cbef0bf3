#pragma once
// The world's private state (World::State()), shared by the scene classes' implementations.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine::detail {

struct InvokeEntry {
    Ref<Component> target;
    std::string method;
    double due = 0;
    float repeat = 0;
    bool cancelled = false;
};

struct DelayedDestroy {
    Ref<Object> target;
    double due = 0;
};

struct SystemEntry {
    int token;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

// A list of components with constant-time removal (the component keeps its slot); holes
// are closed at the end of the frame.
struct ComponentList {
    std::vector<Component*> items;
    std::size_t holes = 0;
};

struct QueuedMessage {
    std::string objectName, method, arg;
};

struct WorldState {
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null once destroyed
    // Components in creation order, each list null where one was destroyed: every
    // component (components), and those whose type has the hook (the three others).
    ComponentList components, fixedUpdates, updates, lateUpdates;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<DelayedDestroy> delayedDestroy;
    std::vector<InvokeEntry> invokes;
    std::vector<SystemEntry> systems;
    int lastSystemToken = 0;

    int instantiationDepth = 0;
    std::vector<Ref<Component>> pendingWake;
    std::vector<Ref<Component>> pendingStart;  // enabled and live, Start not yet run

    std::vector<std::unique_ptr<Scene>> scenes;  // kept for the process: Scene& stays valid
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    Scene* loadingScene = nullptr;
    std::string pendingSceneLoad;
    bool hasPendingSceneLoad = false;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoadOps;
    int lastSceneHandle = 0;
    Event<Scene&> sceneLoaded;

    std::mutex queueMutex;  // guards the three queues below (any thread may post)
    std::deque<std::function<void()>> posts;
    std::deque<QueuedMessage> messages;
    std::deque<std::pair<bool, bool>> appEvents;  // (isFocus, value)

    bool inUpdatePhase = false;
    int objectsDirty = 0;  // count of null slots waiting for compaction
};

// Lifecycle and ownership operations; a friend of the scene classes.
struct WorldOps {
    // Runs a hook, catching and logging anything that escapes it.
    template <class Fn>
    static void SafeCall(Component* c, const char* hook, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogHookException(c, hook, e.what());
        } catch (...) {
            LogHookException(c, hook, nullptr);
        }
    }
    static void LogHookException(Component* c, const char* hook, const char* what);

    // Awake (once) and OnEnable for a component whose object is active in the hierarchy.
    static void Wake(Component* c);
    // OnDisable for a component that had OnEnable; stops its routines if stopRoutines.
    static void Sleep(Component* c, bool stopRoutines);
    // Runs Awake/OnEnable or OnDisable over a subtree after an activation change.
    static void ActivateTree(GameObject* go);
    static void DeactivateTree(GameObject* go);

    // Destroys at once: OnDisable, OnDestroy (after Awake), unlink, free.
    static void DestroyNow(Object* obj);
    // Queues a component that has just been enabled for its Start.
    static void QueueStart(Component* c);
    // Start for every live component that has not started; returns how many components
    // the update list had when the pass began (those made during it start in a later pass).
    static std::size_t RunStarts();
    static void ProcessPendingDestroys();
    static void CompactLists();
    static void RegisterObject(std::unique_ptr<GameObject> go);
    static void RegisterComponent(Component* c);
    static void UnregisterComponent(Component* c);

    static void DestroyComponentNow(Component* c);
    static void DestroyObjectNow(GameObject* root);
};

std::string TypeNameOf(const Component* c);

}  // namespace engine::detail
