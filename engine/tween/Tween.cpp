/*
 * Forwards handle calls to one shared TweenCore; on an empty handle the setters do nothing and the
 * queries give false or 0. Setters write fields that the core reads on its next Render, while
 * delay, loops and relative are frozen once the tween has started. Killing, completing or pausing
 * a nested tween through its own handle is refused, since its sequence drives it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease == Ease::Unset ? Easing::Default : ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    auto ease = Easing::FromName(name);
    if (!ease) {
        Debug::LogWarning("Tween: unknown ease \"" + std::string(name) + "\"");
        return *this;
    }
    return SetEase(*ease);
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delay = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_ && !core_->started) {
        // Negative counts become -1 for endless and 0 becomes 1, so -3 gives -1, 0 gives 1 and 4
        // stays 4.
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->unscaled = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // Equal life tokens mean the tween is already bound to this object, so a second index entry is
    // avoided.
    if (core_ && target && core_->target != target->life()) {
        core_->target = target->life();
        core_->bound = true;
        TweenManager::Index(core_);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->killed || core_->nested) return;
    // CompleteNow may already have killed the core; the Kill that follows then returns at once, so
    // onKill runs at most one time.
    if (complete) core_->CompleteNow();
    core_->Kill();
}

void Tween::Complete() {
    if (!core_ || core_->killed || core_->nested) return;
    core_->CompleteNow();
}

void Tween::Pause() {
    if (core_ && !core_->nested) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

bool Tween::IsActive() const { return core_ && !core_->killed && core_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    // Endless tweens report -1; otherwise 3 loops of 2 seconds give 6, with the delay left out.
    return core_->loops < 0 ? -1.f : core_->duration * static_cast<float>(core_->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    float t = std::max(core_->position - core_->delay, 0.f);
    // An exact end of a loop counts as a full loop: with a duration of 2, t = 5 becomes 1 but t =
    // 4 becomes 2, not 0.
    if (!includeLoops && core_->duration > 0) {
        while (t > core_->duration) t -= core_->duration;
    }
    return t;
}

}  // namespace engine::tween
