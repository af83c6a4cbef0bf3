#pragma once
// Base of every component. All hooks are empty by default; the world calls them in the
// order the game relies on (see engine/README.md).
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {
namespace detail {
struct WorldOps;
}

class GameObject;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;
struct TypeInfo;

// The hooks a component's type overrides (all, when the type is not known at compile
// time): the frame passes it joins, and whether contacts are delivered to it.
enum FrameHookBits : unsigned char {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kTriggerHooks = 8,     // OnTriggerEnter, OnTriggerStay or OnTriggerExit
    kCollisionHooks = 16,  // OnCollisionEnter or OnCollisionExit
    kAllFrameHooks = 31,
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    const std::string& name() const override;
    void SetName(const std::string& name) override;
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type of this component (null for unregistered types).
    const TypeInfo* GetTypeInfo() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- routines (stopped when this component is destroyed or its object deactivated;
    // disabling the component alone does not stop them) ---
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // --- delayed calls of a registered method by name, in scaled time ---
    void Invoke(const std::string& method, float delaySeconds);
    void InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Calls a registered method by name at once; false (and an error line) when missing.
    bool CallMethod(const std::string& method, const std::string& arg = std::string());

    // --- lifecycle hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}
    // Called after the component's serialised fields were set from content.
    virtual void OnAfterDeserialize() {}

    // --- state the world keeps per component ---
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // The type overrides one of these hooks (true when it is not known).
    bool Overrides(FrameHookBits hooks) const { return (frameHooks_ & hooks) != 0; }

protected:
    // A component that has no enable switch in the content (like Transform) can say so.
    virtual bool HasEnableSwitch() const { return true; }

private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::WorldOps;
    friend struct detail::RoutineState;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    unsigned char frameHooks_ = kAllFrameHooks;
    // Positions in the world's lists: every component, then fixed, frame and late updates.
    int slots_[4] = {-1, -1, -1, -1};
    // The routines it started that the scheduler still keeps, in start order.
    detail::RoutineState* routines_ = nullptr;

public:
    // Which hooks the type T overrides (the frame passes and the contact hooks), found at
    // compile time; a hook T hides (declares private) or overloads counts as overridden.
    template <class T>
    static constexpr unsigned char FrameHooksOf();
    // Makes a T that joins only the frame passes its type needs.
    template <class T>
    static std::unique_ptr<T> Make() {
        auto c = std::make_unique<T>();
        c->Component::frameHooks_ = FrameHooksOf<T>();
        return c;
    }
};

template <class T>
constexpr unsigned char Component::FrameHooksOf() {
    unsigned char m = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdateHook;
    } else {
        m |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdateHook;
    } else {
        m |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdateHook;
    } else {
        m |= kLateUpdateHook;
    }
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (requires { &T::OnTriggerEnter; &T::OnTriggerStay; &T::OnTriggerExit; }) {
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> || !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
            !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
            m |= kTriggerHooks;
    } else {
        m |= kTriggerHooks;
    }
    if constexpr (requires { &T::OnCollisionEnter; &T::OnCollisionExit; }) {
        if (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
            !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
            m |= kCollisionHooks;
    } else {
        m |= kCollisionHooks;
    }
    return m;
}

}  // namespace engine

// GameObject completes the templates above.
#include "engine/scene/GameObject.h"
