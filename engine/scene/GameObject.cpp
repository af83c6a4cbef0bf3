/*
 * Builds the world's objects, changes their state and components, and looks them up. Each object
 * owns a component list whose first entry is its Transform, and the tree itself lives in the
 * Transforms, so walks to parents and children go through them. World::State() holds the list of
 * all objects that lookups scan, while WorldOps registers new objects and components and runs
 * their lifecycle calls. Messages go through method tables from the type registry. Code that calls
 * into components first collects Ref handles, because a handler can change what is being walked.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

using detail::WorldOps;

// The Transform goes in before anything else can be added, which fixes it at index 0.
// InstallTransform relies on that index when it swaps the Transform.
GameObject::GameObject(const std::string& name) {
    name_ = name;
    auto t = Component::Make<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Popping from the back destroys components in reverse order of the list, so the Transform at
// index 0 goes last.
GameObject::~GameObject() {
    // Components go first so their Refs read null before the object's own.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    // The scene is set before registration, so the object already has one when the world takes
    // ownership.
    raw->scene_ = &World::TargetScene();
    WorldOps::RegisterObject(std::move(go));
    return raw;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are clamped rather than refused: 40 becomes 31 and -2 becomes 0.
    // Clamping comes before the comparison, so setting 40 on an object already at 31 does not
    // raise the change count.
    layer = std::clamp(layer, 0, 31);
    if (layer == layer_) return;
    layer_ = layer;
    ++layerChanges_;
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    // Children depend on this object only through this flag, so an unchanged value ends the walk
    // here. For example, a child with activeSelf_ false under a parent being switched on computes
    // false again, and its whole subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children()) child->gameObject()->PropagateActive(now);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only activeSelf_ changes: the computed flag stays false and no tree
    // activation or deactivation runs. Otherwise the flags of the whole subtree are settled before
    // ActivateTree or DeactivateTree is called.
    bool parentActive = !ParentObject() || ParentObject()->activeInHierarchy();
    activeSelf_ = active;
    PropagateActive(parentActive);
    if (!parentActive || IsDestroying()) return;
    if (active) WorldOps::ActivateTree(this);
    else WorldOps::DeactivateTree(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    WorldOps::RegisterComponent(raw);
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        // An object has one transform: a derived kind replaces it, the same kind is refused.
        const std::type_index wanted(typeid(*t));
        // Refuses the type the object has now and any registered base of it. With a RectTransform
        // in place, adding a plain Transform matches baseType and is refused, while adding a
        // RectTransform over a plain Transform finds no match and replaces it.
        bool already = wanted == std::type_index(typeid(*transform_));
        for (const TypeInfo* have = transform_->GetTypeInfo(); have && !already; have = have->base()) {
            already = have->type == wanted || have->baseType == wanted;
        }
        if (already) {
            Debug::LogError("AddComponent: \"" + name_ + "\" already has a " + detail::TypeNameOf(t));
            return nullptr;
        }
        // Ownership moves from the Component pointer to a Transform pointer. Without the release,
        // both would delete the same object.
        component.release();
        return ReplaceTransform(std::unique_ptr<Transform>(t));
    }
    Component* raw = Attach(std::move(component));
    auto& w = World::State();
    // Inside an instantiation scope the wake is queued instead of run, so the returned component
    // may not have been woken yet.
    if (w.instantiationDepth > 0) w.pendingWake.emplace_back(raw);
    else WorldOps::Wake(raw);
    return raw;
}

Component* GameObject::AddComponentByName(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || !info->isComponent || !info->createComponent) {
        Debug::LogError("AddComponent: unknown component type " + typeName);
        return nullptr;
    }
    return AddComponent(info->createComponent());
}

// Moves the tree links and local values to the new Transform first, then retires the old one, and
// only then swaps the owning slot.
void GameObject::InstallTransform(std::unique_ptr<Transform> fresh) {
    Transform* old = transform_;
    Transform* raw = fresh.get();
    raw->parent_ = old->parent_;
    if (old->parent_) old->parent_->children();  // settles old's slot
    raw->slotInParent_ = old->slotInParent_;
    // Uses children() rather than the raw vector, so the list is settled before it is copied.
    raw->children_ = old->children();
    raw->localPosition_ = old->localPosition_;
    raw->localRotation_ = old->localRotation_;
    raw->localScale_ = old->localScale_;
    raw->marksHere_ = old->marksHere_;
    raw->marksBelow_ = old->marksBelow_;
    if (old->parent_) {
        // Overwriting the parent's entry in place keeps the sibling order.
        old->parent_->children_[old->slotInParent_] = raw;
    }
    for (Transform* c : raw->children_) c->parent_ = raw;
    // The old Transform lets go of the tree before its teardown calls run, as parent and children
    // now point to the new one.
    old->parent_ = nullptr;
    old->children_.clear();
    raw->gameObject_ = this;
    // The old transform leaves as any component does; the new one comes to life as any
    // component does (after the build, inside an instantiation scope).
    Ref<Transform> oldRef(old);
    WorldOps::Sleep(old, false);
    if (old->awoken_ && oldRef) {
        old->awoken_ = false;
        WorldOps::SafeCall(old, "OnDestroy", [old] { old->OnDestroy(); });
    }
    transform_ = raw;
    // The old Transform is held in a local so that index 0 already owns the new one when the old
    // is freed.
    std::unique_ptr<Component> gone = std::move(components_[0]);
    components_[0] = std::move(fresh);
    gone.reset();  // frees the old Transform: Refs to it read null
    WorldOps::RegisterComponent(raw);
    raw->Touch();
    auto& w = World::State();
    if (w.instantiationDepth > 0) w.pendingWake.emplace_back(raw);
    else WorldOps::Wake(raw);
}

const std::vector<Transform*>& GameObject::ChildTransforms() const { return transform_->children(); }

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

GameObject* GameObject::ObjectOf(const Transform* t) { return t ? t->gameObject() : nullptr; }

Component* GameObject::GetComponentByName(const std::string& typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_) {
        const TypeInfo* t = c->GetTypeInfo();
        // IsA also accepts derived types, so asking for a base name returns the first match in
        // component order. An unknown name gives null without a log line.
        if (t && t->IsA(wanted)) return c.get();
    }
    return nullptr;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool found = false;
    // The handles are taken before any handler runs: a component added by a handler is not called
    // in this round, and a destroyed one reads null and is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const TypeInfo* t = c->GetTypeInfo();
        const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
        if (!m) continue;
        found = true;
        WorldOps::SafeCall(c, method.c_str(), [&] { m->call(*c, arg); });
    }
    if (!found) Debug::LogError("SendMessage " + method + " has no receiver on " + name_);
    return found;
}

void GameObject::BroadcastMessage(const std::string& method, const std::string& arg) {
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        tree.emplace_back(go);
        auto& kids = go->ChildTransforms();
        // Children are pushed in reverse so the first child is popped first, giving
        // parent-before-child order. A root with children A and B, where A has child A1, is
        // visited as root, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    std::vector<Ref<Component>> targets;
    for (auto& ref : tree) {
        GameObject* go = ref.get();
        // Activity is checked when the object's turn comes, so one that an earlier handler
        // switched off is skipped.
        if (!go || !go->activeInHierarchy()) continue;
        // Handles, as handlers may add or destroy components while this walks them.
        targets.clear();
        for (auto& c : go->components_) targets.emplace_back(c.get());
        for (auto& target : targets) {
            Component* c = target.get();
            if (!c) continue;
            const TypeInfo* t = c->GetTypeInfo();
            const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
            if (m) WorldOps::SafeCall(c, method.c_str(), [&] { m->call(*c, arg); });
        }
    }
}

std::vector<GameObject*> GameObject::AllObjects() {
    auto& w = World::State();
    std::vector<GameObject*> out;
    out.reserve(w.objects.size());
    for (auto& o : w.objects) {
        if (o) out.push_back(o.get());
    }
    return out;
}

// A name without a slash matches an active object at any depth, and the first in the world's list
// wins. In a path, the first segment must name a root: "World/Enemies/Boss" splits at index 5 into
// the root "World" and "Enemies/Boss", which is looked up below it. If that fails, the scan goes
// on to other roots of the same name. One leading slash is dropped before the split.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    std::string path = nameOrPath;
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    slash = path.find('/');
    for (auto& o : World::State().objects) {
        GameObject* go = o.get();
        if (!go || !go->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            if (go->name_ == path) return go;
        } else if (!go->ParentObject() && go->name_ == path.substr(0, slash)) {
            Transform* t = go->transform_->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : World::State().objects) {
        GameObject* go = o.get();
        if (go && go->tag_ == tag && go->activeInHierarchy()) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::State().objects) {
        GameObject* go = o.get();
        if (go && go->tag_ == tag && go->activeInHierarchy()) out.push_back(go);
    }
    return out;
}

// Climbs to the root first, so the whole tree changes scene together and no child is left in a
// different scene from its parent.
void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->ParentObject()) root = root->ParentObject();
    Scene* persistent = World::State().persistentScene;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->scene_ = persistent;
        for (Transform* c : go->ChildTransforms()) stack.push_back(c->gameObject());
    }
}

}  // namespace engine
