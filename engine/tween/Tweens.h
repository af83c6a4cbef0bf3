#pragma once
// Shortcuts that make tweens, in the style game code expects:
//   DOMove(transform, target, 2).SetEase(Ease::Linear).OnComplete(...)
//   To(image, [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, 1.f, 4.f)
// A tween made on an object is bound to it (dies with it, killed by target). Making one on a
// null or destroyed object logs one line and returns an inactive handle.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {
class Transform;
}

namespace engine::tween {

namespace detail {
bool CheckTarget(const Object* target, const char* what);

template <class T>
Tween Make(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, const T& end, float duration) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
    core->duration = duration > 0 ? duration : 0;
    if (target) {
        core->target = target->life();
        core->bound = true;
    }
    TweenManager::Add(core);
    return Tween(core);
}
}  // namespace detail

// A value reached through a getter and setter, bound to target (which must be alive).
template <class T, class Getter, class Setter>
Tween To(Object* target, Getter getter, Setter setter, const T& end, float duration) {
    if (!detail::CheckTarget(target, "To")) return Tween();
    return detail::Make<T>(target, std::function<T()>(std::move(getter)), std::function<void(const T&)>(std::move(setter)), end,
                           duration);
}
// The same without a target: it lives until it ends or is killed.
template <class T, class Getter, class Setter>
Tween To(Getter getter, Setter setter, const T& end, float duration) {
    return detail::Make<T>(nullptr, std::function<T()>(std::move(getter)), std::function<void(const T&)>(std::move(setter)), end,
                           duration);
}

// A public data member of the target: ToMember(image, &Image::fillAmount, 1.f, 4.f).
template <class Obj, class T>
Tween ToMember(Obj* target, T Obj::*member, const T& end, float duration) {
    static_assert(std::is_base_of_v<Object, Obj>);
    if (!detail::CheckTarget(target, "ToMember")) return Tween();
    return detail::Make<T>(target, std::function<T()>([target, member] { return target->*member; }),
                           std::function<void(const T&)>([target, member](const T& v) { target->*member = v; }), end, duration);
}

// Calls fn after delay seconds (scaled time unless ignoreTimeScale).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
// The same, dropped without a call when target dies first.
Tween DelayedCall(Object* target, float delay, std::function<void()> fn, bool ignoreTimeScale = false);

// --- transforms (world and local position, rotation the shortest way, local scale) ---
Tween DOMove(Transform* t, const Vector3& to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, const Vector3& to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);
Tween DORotate(Transform* t, const Vector3& eulerDegrees, float duration);
Tween DORotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween DOLocalRotate(Transform* t, const Vector3& eulerDegrees, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween DOScale(Transform* t, const Vector3& to, float duration);
Tween DOScale(Transform* t, float to, float duration);

// Kills the tweens bound to an object; returns how many.
int DOKill(const Object* target, bool complete = false);

}  // namespace engine::tween
