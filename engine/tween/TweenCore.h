#pragma once
// The state behind a tween handle: timing, loops, callbacks and the object it is bound to.
// Owned by shared pointers: the tween manager holds running tweens, sequences hold their
// children, handles hold whatever they were given. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/tween/Easing.h"

namespace engine::tween {

// Restart jumps back to the start each loop; Yoyo plays every other loop backwards.
enum class LoopType { Restart = 0, Yoyo = 1 };

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // --- settings ---
    float duration = 0;  // one loop, without the delay
    float delay = 0;
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::Default;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    std::string id;
    // The object the tween works on; once it is gone the tween dies without calling anything.
    std::shared_ptr<engine::detail::Life> target;
    bool bound = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- state ---
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool complete = false;
    bool nested = false;  // driven by a sequence, not by the manager
    float position = 0;   // seconds since creation, delay included, loops included

    bool TargetAlive() const { return !bound || (target && target->ptr); }
    // Whole length with delay and loops; a tween that loops forever counts one loop.
    float FullLength() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
    void Advance(float dt);
    // Jumps to a position (delay included) and applies it; fires the callbacks it passes.
    void Render(float pos);
    // Applies the end and fires completion (as when the last loop ends).
    void CompleteNow();
    void Kill();
    // Back to before the start, so a restarting sequence can play it again.
    virtual void Rewind();

protected:
    // Captures start values the first time the tween leaves its delay.
    virtual void Startup() {}
    // Applies one point of one loop: loopTime in 0..duration.
    virtual void Apply(float loopTime, int loopIndex) = 0;
    // Progress 0..1 within a loop, mirrored on yoyo's backward loops, eased.
    float Progress(float loopTime, int loopIndex) const;
    void Call(const std::function<void()>& fn, const char* what);

    int lastLoop_ = -1;
};

template <class T>
T Interpolate(const T& a, const T& b, float e) {
    return a + (b - a) * e;
}

}  // namespace detail
}  // namespace engine::tween
