#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

namespace detail {

std::string TypeNameOf(const Component* c) {
    if (const TypeInfo* t = c->GetTypeInfo()) return t->name;
    return typeid(*c).name();
}

void WorldOps::LogHookException(Component* c, const char* hook, const char* what) {
    Debug::LogError("Exception in " + TypeNameOf(c) + "." + hook + (what ? std::string(": ") + what : std::string()));
}

void WorldOps::Wake(Component* c) {
    if (!c || c->IsDestroying() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return;
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [c] { c->Awake(); });
        if (!ref || c->IsDestroying()) return;
    }
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject()->activeInHierarchy()) {
        c->enabledCalled_ = true;
        QueueStart(c);
        SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void WorldOps::QueueStart(Component* c) {
    if (!c->started_) World::State().pendingStart.emplace_back(c);
}

void WorldOps::Sleep(Component* c, bool stopRoutines) {
    if (!c) return;
    if (stopRoutines) RoutineScheduler::Instance().StopAll(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

namespace {
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject(), out);
}

// A vector borrowed from a pool for the length of a call, so that walking or tearing down
// many small trees does not allocate per tree. Calls may nest (hooks destroy at once).
template <class T>
class Scratch {
public:
    Scratch() {
        auto& pool = Pool();
        if (!pool.empty()) {
            items_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~Scratch() {
        items_.clear();
        Pool().push_back(std::move(items_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    static std::vector<std::vector<T>>& Pool() {
        static auto* pool = new std::vector<std::vector<T>>();  // kept for the process, as the world is
        return *pool;
    }
    std::vector<T> items_;
};

// Every component of the objects, as handles: hooks may destroy any of them.
void ComponentsOf(const std::vector<GameObject*>& tree, std::vector<Ref<Component>>& comps) {
    for (GameObject* go : tree) {
        for (auto& c : go->components()) comps.emplace_back(c.get());
    }
}
}  // namespace

void WorldOps::ActivateTree(GameObject* root) {
    Scratch<GameObject*> tree;
    CollectTree(root, *tree);
    Scratch<Ref<Component>> comps;
    ComponentsOf(*tree, *comps);
    for (auto& ref : *comps) {
        Component* c = ref.get();
        if (!c) continue;
        // Inside an instantiation scope, first wakes wait until the scope closes.
        if (World::State().instantiationDepth > 0 && !c->awoken_) World::State().pendingWake.push_back(ref);
        else Wake(c);
    }
}

void WorldOps::DeactivateTree(GameObject* root) {
    Scratch<GameObject*> tree;
    CollectTree(root, *tree);
    Scratch<Ref<Component>> comps;
    ComponentsOf(*tree, *comps);
    for (auto& ref : *comps) {
        if (Component* c = ref.get()) Sleep(c, true);
    }
}

void WorldOps::RegisterObject(std::unique_ptr<GameObject> go) {
    go->slot_ = static_cast<int>(World::State().objects.size());
    World::State().objects.push_back(std::move(go));
}

namespace {
ComponentList& ListOf(WorldState& w, int which) {
    switch (which) {
        case 1: return w.fixedUpdates;
        case 2: return w.updates;
        case 3: return w.lateUpdates;
        default: return w.components;
    }
}
}  // namespace

void WorldOps::RegisterComponent(Component* c) {
    auto& w = World::State();
    for (int which = 0; which < 4; ++which) {
        if (which > 0 && !(c->frameHooks_ & (1u << (which - 1)))) continue;
        ComponentList& list = ListOf(w, which);
        c->slots_[which] = static_cast<int>(list.items.size());
        list.items.push_back(c);
    }
}

void WorldOps::UnregisterComponent(Component* c) {
    auto& w = World::State();
    for (int which = 0; which < 4; ++which) {
        ComponentList& list = ListOf(w, which);
        const int slot = c->slots_[which];
        if (slot < 0 || slot >= static_cast<int>(list.items.size()) || list.items[slot] != c) continue;
        list.items[slot] = nullptr;
        ++list.holes;
        c->slots_[which] = -1;
    }
}

void WorldOps::DestroyComponentNow(Component* c) {
    if (!c || !c->gameObject()) return;
    GameObject* go = c->gameObject();
    Sleep(c, true);
    if (c->awoken_) {
        c->awoken_ = false;
        SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            owned.reset();
            return;
        }
    }
}

void WorldOps::DestroyObjectNow(GameObject* root) {
    if (!root || root->dying_) return;  // a hook asked again for a tree already going
    Scratch<GameObject*> tree;
    CollectTree(root, *tree);
    for (GameObject* go : *tree) {
        go->MarkDestroying();
        go->dying_ = true;  // from here on nothing moves into or out of this tree
    }
    for (GameObject* go : *tree) {
        for (auto& c : go->components()) c->MarkDestroying();
    }
    const Ref<GameObject> rootRef(root);
    // OnDisable for the whole tree first, then OnDestroy, as objects go down together.
    Scratch<Ref<Component>> comps;
    ComponentsOf(*tree, *comps);
    for (auto& ref : *comps) {
        if (Component* c = ref.get()) Sleep(c, true);
    }
    for (auto& ref : *comps) {
        Component* c = ref.get();
        if (c && c->awoken_) {
            c->awoken_ = false;
            SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // A hook may have freed the whole tree at once, or parts of it: what is left is
    // collected again before anything is freed.
    if (!rootRef) return;
    tree->clear();
    CollectTree(root, *tree);
    // Unlink the root from its parent; free children before parents.
    root->transform()->DetachFromParent();
    auto& objects = World::State().objects;
    for (auto it = tree->rbegin(); it != tree->rend(); ++it) {
        GameObject* go = *it;
        if (go->slot_ < 0 || go->slot_ >= static_cast<int>(objects.size()) || objects[go->slot_].get() != go) continue;
        go->transform()->children_.clear();
        go->transform()->childHoles_ = 0;
        go->transform()->parent_ = nullptr;
        objects[go->slot_].reset();
        ++World::State().objectsDirty;
    }
}

void WorldOps::DestroyNow(Object* obj) {
    if (!obj) return;
    // Objects are what is most often destroyed: asked first, by exact type before a cast.
    if (typeid(*obj) == typeid(GameObject)) {
        DestroyObjectNow(static_cast<GameObject*>(obj));
    } else if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectNow(go);
    } else if (auto* t = dynamic_cast<Transform*>(obj)) {
        DestroyObjectNow(t->gameObject());
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
    }
}

namespace {
// The object or one of its ancestors was asked to go at the end of this frame.
bool DestroyRequested(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject()->IsDestroying()) return true;
    }
    return false;
}
}  // namespace

std::size_t WorldOps::RunStarts() {
    auto& w = World::State();
    const std::size_t n = w.updates.items.size();
    // Components that are not live now are dropped: they queue again when next enabled.
    std::vector<Ref<Component>> batch;
    batch.swap(w.pendingStart);
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->started_ || !c->awoken_ || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (DestroyRequested(c->gameObject())) continue;  // it goes at this frame's end without starting
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    // Keep the buffer for the next pass unless the pass queued more.
    if (w.pendingStart.empty()) {
        batch.clear();
        w.pendingStart.swap(batch);
    }
    return n;
}

void WorldOps::ProcessPendingDestroys() {
    auto& w = World::State();
    // Destroys requested from OnDestroy hooks are handled in the same pass.
    std::vector<Ref<Object>> batch;
    for (int guard = 0; guard < 16 && !w.pendingDestroy.empty(); ++guard) {
        batch.swap(w.pendingDestroy);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Teardown waits on memory: the objects a few entries ahead are asked for now.
            if (i + 4 < batch.size() && batch[i + 4].lifeBlock()) __builtin_prefetch(batch[i + 4].lifeBlock().get());
            if (i + 2 < batch.size()) {
                if (const Object* next = batch[i + 2].get()) {
                    __builtin_prefetch(next);
                    __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
                    __builtin_prefetch(reinterpret_cast<const char*>(next) + 128);
                }
            }
            if (Object* o = batch[i].get()) DestroyNow(o);
        }
        batch.clear();
        // Keep the buffer for the next frame unless the pass queued more (freeing a large
        // buffer makes the allocator sweep every small free block).
        if (w.pendingDestroy.empty()) w.pendingDestroy.swap(batch);
    }
}

void WorldOps::CompactLists() {
    auto& w = World::State();
    if (w.objectsDirty > 0) {
        w.objects.erase(std::remove_if(w.objects.begin(), w.objects.end(), [](auto& p) { return !p; }), w.objects.end());
        for (std::size_t i = 0; i < w.objects.size(); ++i) w.objects[i]->slot_ = static_cast<int>(i);
        w.objectsDirty = 0;
    }
    for (int which = 0; which < 4; ++which) {
        ComponentList& list = ListOf(w, which);
        if (list.holes == 0) continue;
        std::size_t out = 0;
        for (Component* c : list.items) {
            if (!c) continue;
            c->slots_[which] = static_cast<int>(out);
            list.items[out++] = c;
        }
        list.items.resize(out);
        list.holes = 0;
    }
}

}  // namespace detail

detail::WorldState& World::State() {
    static detail::WorldState* state = [] {
        auto* s = new detail::WorldState();  // lives for the process: objects may outlive static destructors
        s->scenes.push_back(std::make_unique<Scene>("Untitled", ++s->lastSceneHandle));
        s->activeScene = s->scenes.back().get();
        s->activeScene->SetLoaded(true);
        s->scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", ++s->lastSceneHandle));
        s->persistentScene = s->scenes.back().get();
        s->persistentScene->SetLoaded(true);
        return s;
    }();
    return *state;
}

InstantiationScope::InstantiationScope() { ++World::State().instantiationDepth; }

InstantiationScope::~InstantiationScope() {
    auto& w = World::State();
    if (--w.instantiationDepth > 0) return;
    // Components added meanwhile wake in the order they were added; a wake may add more.
    while (!w.pendingWake.empty()) {
        auto batch = std::move(w.pendingWake);
        w.pendingWake.clear();
        for (auto& ref : batch) {
            if (Component* c = ref.get()) detail::WorldOps::Wake(c);
        }
    }
}

std::size_t World::ObjectCount() {
    std::size_t n = 0;
    for (auto& o : World::State().objects) n += o ? 1 : 0;
    return n;
}

std::size_t World::ComponentCount() {
    std::size_t n = 0;
    const auto& list = World::State().components;
    n = list.items.size() - list.holes;
    return n;
}

Scene& World::TargetScene() {
    auto& w = World::State();
    return w.loadingScene ? *w.loadingScene : *w.activeScene;
}

}  // namespace engine
