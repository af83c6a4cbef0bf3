#pragma once
// Runs every top-level tween once per frame in the animation phase, on scaled or unscaled
// frame time as each asks. Main thread only. Tweens made during a pass start in the next.
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {
class Object;
}

namespace engine::tween {

class TweenManager {
public:
    static void Add(std::shared_ptr<detail::TweenCore> core);
    // Records a tween's target after it was added (a target set later on its handle).
    static void Index(const std::shared_ptr<detail::TweenCore>& core);
    // One pass with the frame's times (the frame loop calls it).
    static void Update();
    // One pass with given times (tests and benchmarks).
    static void Update(float scaledDelta, float unscaledDelta);

    // Each returns how many tweens it killed. complete: jump each to its end first.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const std::string& id);
    static int Complete(const Object* target);
    static bool IsTweening(const std::string& id);
    static bool IsTweening(const Object* target);
    // Running top-level tweens (not killed, target alive).
    static int ActiveCount();
    // Drops every tween without calling anything.
    static void Clear();
};

}  // namespace engine::tween
