#pragma once
// A handle to a tween. Tweens start playing on the next animation pass after they are
// made; every setter returns the handle so calls chain:
//   engine::tween::DOMove(t, target, 2).SetEase(Ease::InCubic).OnComplete([] { ... });
// A handle to a finished or killed tween stays valid and does nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenCore.h"

namespace engine {
class Object;
}

namespace engine::tween {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // An unknown name logs one line and keeps the current ease.
    Tween& SetEase(std::string_view name);
    Tween& SetDelay(float seconds);
    // loops: -1 plays forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time (keeps going while the time scale is 0).
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetId(std::string id);
    Tween& SetId(int id) { return SetId(std::to_string(id)); }
    // Binds the tween to an object: it dies with it, and Kill by target finds it.
    Tween& SetTarget(Object* target);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // false: the tween stays (complete) after its end until killed.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // complete: jump to the end first (its completion callbacks run).
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    // Seconds played, delay excluded.
    float Elapsed(bool includeLoops = true) const;
    explicit operator bool() const { return IsActive(); }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine::tween
