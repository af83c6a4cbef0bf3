/*
 * Turns a running position into a loop index and loop time, and fires callbacks around the
 * subclass's Apply. Advance adds frame time and calls Render, which waits out the delay, runs
 * Startup once, applies the value and ends the tween. Callbacks run user code that may kill the
 * tween or destroy its target, so both are checked again before the next Apply.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine::tween::detail {

void TweenCore::Call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween ") + what + " callback threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Tween ") + what + " callback threw");
    }
}

float TweenCore::Progress(float loopTime, int loopIndex) const {
    float u = duration > 0 ? loopTime / duration : 1.f;
    // Mirroring comes before easing, so the way back retraces the same curve: duration 2 and
    // loopTime 0.5 on loop 1 give 0.25, then 0.75.
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) u = 1 - u;
    return Easing::Evaluate(ease, u);
}

void TweenCore::Advance(float dt) {
    if (killed || paused || complete) return;
    Render(position + dt);
}

void TweenCore::Render(float pos) {
    if (killed) return;
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    position = pos < 0 ? 0 : pos;
    if (position < delay && !started) return;
    float t = position - delay;
    if (t < 0) t = 0;
    if (!started) {
        started = true;
        Startup();
        Call(onStart, "start");
        if (killed || !TargetAlive()) return;
    }
    bool finished = false;
    int loopIndex = 0;
    float loopTime = 0;
    if (duration <= 0) {
        loopIndex = loops < 0 ? 0 : loops - 1;
        loopTime = 0;
        finished = loops >= 0;
    } else if (loops >= 0 && t >= duration * static_cast<float>(loops)) {
        // The last loop is held at its full duration, because floor would give an index one past
        // the end. With duration 2 and 3 loops, t = 6 yields loop 2 at time 2 rather than loop 3
        // at time 0.
        loopIndex = loops - 1;
        loopTime = duration;
        finished = true;
    } else {
        loopIndex = static_cast<int>(std::floor(t / duration));
        loopTime = t - duration * static_cast<float>(loopIndex);
    }
    if (loopIndex < 0) loopIndex = 0;
    if (lastLoop_ >= 0 && loopIndex > lastLoop_) {
        // Close the loop that just ended before starting the next one.
        Apply(duration, lastLoop_);
        Call(onStepComplete, "step-complete");
        if (killed || !TargetAlive()) return;
    }
    lastLoop_ = loopIndex;
    Apply(duration <= 0 ? 0 : loopTime, loopIndex);
    if (killed || !TargetAlive()) return;
    Call(onUpdate, "update");
    if (finished && !complete) {
        complete = true;
        if (loops > 0 && !killed) Call(onStepComplete, "step-complete");
        Call(onComplete, "complete");
        if (autoKill && !nested) Kill();
    }
}

void TweenCore::CompleteNow() {
    if (killed || complete || !TargetAlive()) return;
    if (loops >= 0) {
        Render(FullLength());
        return;
    }
    // Endless loops end where the current loop ends.
    if (!started) Render(delay);
    if (killed || !TargetAlive()) return;
    Apply(duration, lastLoop_ < 0 ? 0 : lastLoop_);
    complete = true;
    Call(onComplete, "complete");
    if (!nested) Kill();
}

void TweenCore::Kill() {
    if (killed) return;
    // Set before the callback, so that a Kill from inside onKill returns at once.
    killed = true;
    if (TargetAlive()) Call(onKill, "kill");
}

// Leaves started set, so a replay keeps the start values captured the first time and onStart does
// not run again.
void TweenCore::Rewind() {
    position = 0;
    complete = false;
    lastLoop_ = -1;
}

}  // namespace engine::tween::detail
