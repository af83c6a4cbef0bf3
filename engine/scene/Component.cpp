/*
 * Gives a component its links to the world: name, tag and transform come from its object, routines
 * go to the RoutineScheduler, and methods are called by name at once or later. Delayed calls live
 * in one list in World::State() that every component shares; the code here appends entries or
 * flags them, and finds its own by scanning for the target. OnEnable and named calls run through
 * WorldOps::SafeCall.
 */
#include "engine/scene/Component.h"

#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

using detail::WorldOps;

Component::Component() = default;

// The derived part is already gone here, so virtual calls from this point on reach Component's own
// versions, not the overrides.
Component::~Component() {
    WorldOps::UnregisterComponent(this);
    RoutineScheduler::Instance().HostGone(this);
}

// name_ counts only while there is no object; once attached, both the getter and SetName work on
// the object's name.
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : name_; }

void Component::SetName(const std::string& name) {
    if (gameObject_) gameObject_->SetName(name);
    else name_ = name;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (!HasEnableSwitch() || enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or on an inactive object, only the flag changes and no hook runs.
    if (!awoken_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        // The flag is raised and Start queued before OnEnable runs, so code reached from the hook
        // finds both done.
        if (!enabledCalled_) {
            enabledCalled_ = true;
            WorldOps::QueueStart(this);
            WorldOps::SafeCall(this, "OnEnable", [this] { OnEnable(); });
        }
    } else {
        WorldOps::Sleep(this, false);
    }
}

const TypeInfo* Component::GetTypeInfo() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

RoutineHandle Component::StartCoroutine(Routine routine) { return RoutineScheduler::Instance().Start(this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) { RoutineScheduler::Instance().Stop(handle); }

void Component::StopAllCoroutines() { RoutineScheduler::Instance().StopAll(this); }

namespace {
bool HasMethod(const Component* c, const std::string& method) {
    const TypeInfo* t = c->GetTypeInfo();
    return t && t->FindMethod(method);
}
}  // namespace

void Component::Invoke(const std::string& method, float delaySeconds) { InvokeRepeating(method, delaySeconds, 0.f); }

void Component::InvokeRepeating(const std::string& method, float delaySeconds, float repeatSeconds) {
    if (!HasMethod(this, method)) {
        Debug::LogError("Trying to Invoke method: " + detail::TypeNameOf(this) + "." + method + " couldn't be called.");
        return;
    }
    detail::InvokeEntry e;
    e.target = Ref<Component>(this);
    e.method = method;
    // At time 10 a delay of 2.5 is due at 12.5; a negative delay counts as zero and is due at 10.
    e.due = Time::time() + (delaySeconds > 0 ? delaySeconds : 0);
    e.repeat = repeatSeconds > 0 ? repeatSeconds : 0;
    World::State().invokes.push_back(std::move(e));
}

void Component::CancelInvoke() {
    for (auto& e : World::State().invokes) {
        // Flagged, not erased, so the list keeps its length and order; IsInvoking must therefore
        // skip cancelled entries.
        if (e.target.get() == this) e.cancelled = true;
    }
}

void Component::CancelInvoke(const std::string& method) {
    for (auto& e : World::State().invokes) {
        if (e.target.get() == this && e.method == method) e.cancelled = true;
    }
}

bool Component::IsInvoking(const std::string& method) const {
    for (auto& e : World::State().invokes) {
        if (!e.cancelled && e.target.get() == this && e.method == method) return true;
    }
    return false;
}

bool Component::IsInvoking() const {
    for (auto& e : World::State().invokes) {
        if (!e.cancelled && e.target.get() == this) return true;
    }
    return false;
}

bool Component::CallMethod(const std::string& method, const std::string& arg) {
    const TypeInfo* t = GetTypeInfo();
    // An unregistered type and an unknown method end in the same error; true means only that the
    // method was found.
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m) {
        Debug::LogError("No registered method " + method + " on " + detail::TypeNameOf(this));
        return false;
    }
    WorldOps::SafeCall(this, method.c_str(), [&] { m->call(*this, arg); });
    return true;
}

}  // namespace engine
