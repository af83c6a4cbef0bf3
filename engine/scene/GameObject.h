#pragma once
// An object in the world: name, tag, layer, own active flag, a Transform and an ordered
// list of components it owns.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
namespace detail {
struct WorldOps;
}

class Component;
class Transform;
class Scene;
struct TypeInfo;

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene (or the persistent scene
    // while one is being loaded).
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts layer changes anywhere, so systems that cache layers can tell nothing changed.
    static unsigned long layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and SetParent, so asking costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }

    // --- components ---
    template <class T>
    T* AddComponent();
    // Adds a component made elsewhere (the type registry's factory); runs Awake/OnEnable.
    Component* AddComponent(std::unique_ptr<Component> component);
    Component* AddComponentByName(const std::string& typeName);
    // Replaces the Transform with a derived one (RectTransform), keeping tree and values.
    template <class T>
    T* ReplaceTransform();
    // The same for a transform made elsewhere (the type registry's factory).
    Transform* ReplaceTransform(std::unique_ptr<Transform> fresh);

    template <class T>
    T* GetComponent() const;
    Component* GetComponentByName(const std::string& typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a registered method on every component of this object that has it.
    // Returns false and logs an error when no component has it.
    bool SendMessage(const std::string& method, const std::string& arg = std::string());
    void BroadcastMessage(const std::string& method, const std::string& arg = std::string());

    // --- lookups over the loaded scenes (active objects only unless said otherwise) ---
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Moves the root of this object's tree into the persistent scene.
    static void DontDestroyOnLoad(GameObject* obj);

    static std::vector<GameObject*> AllObjects();

private:
    friend struct detail::WorldOps;
    friend class Transform;
    friend class Component;
    explicit GameObject(const std::string& name);
    Component* Attach(std::unique_ptr<Component> component);
    template <class T>
    static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly);
    void InstallTransform(std::unique_ptr<Transform> fresh);
    const std::vector<Transform*>& ChildTransforms() const;
    GameObject* ParentObject() const;
    static GameObject* ObjectOf(const Transform* t);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline unsigned long layerChanges_ = 0;
    int slot_ = -1;  // position in the world's object list
    // Sets activeInHierarchy_ from the parent's and this object's flag, down the tree as far
    // as anything changes.
    void PropagateActive(bool parentActive);

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dying_ = false;  // its teardown hooks run; it is freed right after
    Scene* scene_ = nullptr;
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(Component::Make<T>().release())));
}

template <class T>
T* GameObject::ReplaceTransform() {
    if (auto* t = dynamic_cast<T*>(transform_)) return t;
    auto fresh = Component::Make<T>();
    T* raw = fresh.get();
    InstallTransform(std::move(fresh));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (auto& c : go->components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const Transform* child : go->ChildTransforms()) {
        CollectInChildren<T>(ObjectOf(child), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return gameObject_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const { return gameObject_->GetComponentInParent<T>(includeInactive); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const { return gameObject_->GetComponentsInChildren<T>(includeInactive); }

// Inline: every frame pass asks it of every component it visits.
inline bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

}  // namespace engine

#include "engine/scene/Transform.h"
