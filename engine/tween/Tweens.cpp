/*
 * Builds tweens for transforms and delayed calls, registers them with TweenManager and returns
 * handles for chaining. The transform shortcuts give a getter and a setter to OnTransform, which
 * checks the target and hands both to Make. Values are read and written later, so the start value
 * is the one found when the tween leaves its delay, not the one at the call. Delayed calls use an
 * EmptyTween whose completion callback is the function.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine::tween {

namespace detail {
bool CheckTarget(const Object* target, const char* what) {
    if (target && target->life() && target->life()->ptr) return true;
    Debug::LogWarning(std::string("Tween ") + what + ": the target is null or destroyed; nothing will play");
    return false;
}
}  // namespace detail

namespace {
Tween Delayed(Object* target, float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::EmptyTween>();
    core->delay = delay > 0 ? delay : 0;
    core->unscaled = ignoreTimeScale;
    core->onComplete = std::move(fn);
    if (target) {
        // Bound before Add, because Index skips a core that has no target yet.
        core->target = target->life();
        core->bound = true;
    }
    TweenManager::Add(core);
    return Tween(core);
}

template <class T, class Get, class Set>
Tween OnTransform(Transform* t, const char* what, Get get, Set set, const T& to, float duration) {
    if (!detail::CheckTarget(t, what)) return Tween();
    // The lambdas keep the raw pointer. Make binds the tween to t, and Render tests that binding
    // before it reads or writes, so while the binding stands they are not called after t is gone.
    return detail::Make<T>(t, std::function<T()>([t, get] { return get(t); }),
                           std::function<void(const T&)>([t, set](const T& v) { set(t, v); }), to, duration);
}
}  // namespace

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    return Delayed(nullptr, delay, std::move(fn), ignoreTimeScale);
}

Tween DelayedCall(Object* target, float delay, std::function<void()> fn, bool ignoreTimeScale) {
    if (!detail::CheckTarget(target, "DelayedCall")) return Tween();
    return Delayed(target, delay, std::move(fn), ignoreTimeScale);
}

Tween DOMove(Transform* t, const Vector3& to, float d) {
    return OnTransform<Vector3>(t, "DOMove", [](Transform* x) { return x->position(); },
                                [](Transform* x, const Vector3& v) { x->SetPosition(v); }, to, d);
}

// One axis: the other two follow whatever else moves them meanwhile.
#define ENGINE_TWEEN_AXIS(Name, Get, Set, Axis)                                                       \
    Tween Name(Transform* t, float to, float d) {                                                   \
        return OnTransform<float>(t, #Name, [](Transform* x) { return x->Get().Axis; },               \
                                  [](Transform* x, const float& v) {                                 \
                                      Vector3 p = x->Get();                                          \
                                      p.Axis = v;                                                    \
                                      x->Set(p);                                                     \
                                  },                                                                 \
                                  to, d);                                                            \
    }
// Only the named component is replaced at each step: when DOMoveX has reached 3 and the position
// is now (2, 7, 1), it writes back (3, 7, 1).
ENGINE_TWEEN_AXIS(DOMoveX, position, SetPosition, x)
ENGINE_TWEEN_AXIS(DOMoveY, position, SetPosition, y)
ENGINE_TWEEN_AXIS(DOMoveZ, position, SetPosition, z)
ENGINE_TWEEN_AXIS(DOLocalMoveX, localPosition, SetLocalPosition, x)
ENGINE_TWEEN_AXIS(DOLocalMoveY, localPosition, SetLocalPosition, y)
ENGINE_TWEEN_AXIS(DOLocalMoveZ, localPosition, SetLocalPosition, z)
#undef ENGINE_TWEEN_AXIS

Tween DOLocalMove(Transform* t, const Vector3& to, float d) {
    return OnTransform<Vector3>(t, "DOLocalMove", [](Transform* x) { return x->localPosition(); },
                                [](Transform* x, const Vector3& v) { x->SetLocalPosition(v); }, to, d);
}

// The angles become a quaternion at the call, so the direction and number of turns are lost: from
// no rotation, 270 degrees about one axis runs as 90 degrees the other way.
Tween DORotate(Transform* t, const Vector3& euler, float d) { return DORotateQuaternion(t, math::Euler(euler), d); }

Tween DORotateQuaternion(Transform* t, const Quaternion& to, float d) {
    return OnTransform<Quaternion>(t, "DORotate", [](Transform* x) { return x->rotation(); },
                                   [](Transform* x, const Quaternion& q) { x->SetRotation(q); }, to, d);
}

Tween DOLocalRotate(Transform* t, const Vector3& euler, float d) { return DOLocalRotateQuaternion(t, math::Euler(euler), d); }

Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float d) {
    return OnTransform<Quaternion>(t, "DOLocalRotate", [](Transform* x) { return x->localRotation(); },
                                   [](Transform* x, const Quaternion& q) { x->SetLocalRotation(q); }, to, d);
}

Tween DOScale(Transform* t, const Vector3& to, float d) {
    return OnTransform<Vector3>(t, "DOScale", [](Transform* x) { return x->localScale(); },
                                [](Transform* x, const Vector3& v) { x->SetLocalScale(v); }, to, d);
}

Tween DOScale(Transform* t, float to, float d) { return DOScale(t, Vector3(to), d); }

int DOKill(const Object* target, bool complete) { return TweenManager::Kill(target, complete); }

}  // namespace engine::tween
