#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/anim/FrameHook.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace engine::tween {

namespace {
struct State {
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    bool updating = false;
    FrameHook hook{FrameOrder::Tweens, [] { TweenManager::Update(); }};
};
State& S() {
    // Never destroyed: tweens may be killed while statics go away at exit.
    static State* s = new State();
    return *s;
}

template <class Pred>
int KillWhere(Pred pred, bool complete) {
    auto snapshot = S().tweens;
    int n = 0;
    for (auto& t : snapshot) {
        if (t->killed || t->nested || !pred(*t)) continue;
        if (complete && t->TargetAlive()) t->CompleteNow();
        t->Kill();
        ++n;
    }
    return n;
}

bool Bound(const detail::TweenCore& t, const Object* target) {
    return target && t.bound && t.target && t.target == target->life();
}
}  // namespace

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    State& s = S();
    if (s.hook.Ensure()) s.tweens.clear();
    s.tweens.push_back(std::move(core));
}

void TweenManager::Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    State& s = S();
    if (s.updating) return;
    s.updating = true;
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Hold a reference: callbacks may kill or add tweens.
        std::shared_ptr<detail::TweenCore> t = s.tweens[i];
        if (t->killed || t->nested) continue;
        if (!t->TargetAlive()) {
            t->killed = true;
            continue;
        }
        t->Advance(t->unscaled ? unscaledDelta : scaledDelta);
    }
    auto& v = s.tweens;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const std::shared_ptr<detail::TweenCore>& t) { return t->killed || t->nested || !t->TargetAlive(); }),
            v.end());
    s.updating = false;
}

int TweenManager::Kill(const std::string& id, bool complete) {
    return KillWhere([&](const detail::TweenCore& t) { return !id.empty() && t.id == id; }, complete);
}

int TweenManager::Kill(const Object* target, bool complete) {
    return KillWhere([&](const detail::TweenCore& t) { return Bound(t, target); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

int TweenManager::Complete(const std::string& id) {
    int n = 0;
    for (auto& t : std::vector(S().tweens)) {
        if (!t->killed && !t->nested && !id.empty() && t->id == id && t->TargetAlive()) {
            t->CompleteNow();
            ++n;
        }
    }
    return n;
}

int TweenManager::Complete(const Object* target) {
    int n = 0;
    for (auto& t : std::vector(S().tweens)) {
        if (!t->killed && !t->nested && Bound(*t, target) && t->TargetAlive()) {
            t->CompleteNow();
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(const std::string& id) {
    return std::any_of(S().tweens.begin(), S().tweens.end(), [&](auto& t) {
        return !t->killed && !t->nested && !t->complete && t->TargetAlive() && !id.empty() && t->id == id;
    });
}

bool TweenManager::IsTweening(const Object* target) {
    return std::any_of(S().tweens.begin(), S().tweens.end(), [&](auto& t) {
        return !t->killed && !t->nested && !t->complete && t->TargetAlive() && Bound(*t, target);
    });
}

int TweenManager::ActiveCount() {
    return static_cast<int>(std::count_if(S().tweens.begin(), S().tweens.end(),
                                          [](auto& t) { return !t->killed && !t->nested && t->TargetAlive(); }));
}

void TweenManager::Clear() {
    for (auto& t : S().tweens) t->killed = true;
    S().tweens.clear();
}

}  // namespace engine::tween
