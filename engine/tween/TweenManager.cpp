/*
 * Keeps one list of top-level tweens, advances it once per pass and sweeps out those that have
 * ended. The list owns tweens by shared pointer, while byTarget holds weak references keyed by
 * life token, so a kill by object need not scan the list. A kill marks the tween, and the sweep at
 * the end of Update takes it out of both. Kills and completions walk copies, since a callback can
 * add or kill tweens.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/FrameHook.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace engine::tween {

namespace {
struct State {
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    // The tweens bound to each object, so that killing an object's tweens costs what it has.
    std::unordered_map<const engine::detail::Life*, std::vector<std::weak_ptr<detail::TweenCore>>> byTarget;
    bool updating = false;
    FrameHook hook{FrameOrder::Tweens, [] { TweenManager::Update(); }};
};
State& S() {
    // Never destroyed: tweens may be killed while statics go away at exit.
    static State* s = new State();
    return *s;
}

// Kills the tweens of the list that pred picks. Tweens made by completion callbacks during
// the pass are not in the list, so they live on.
template <class Pred>
int KillIn(const std::vector<std::shared_ptr<detail::TweenCore>>& list, Pred pred, bool complete) {
    int n = 0;
    for (const auto& t : list) {
        if (!t || t->killed || t->nested || !pred(*t)) continue;
        // CompleteNow may kill the tween itself when autoKill is set; the Kill below then does
        // nothing, and the tween still counts once.
        if (complete && t->TargetAlive()) t->CompleteNow();
        t->Kill();
        ++n;
    }
    return n;
}

template <class Pred>
int KillWhere(Pred pred, bool complete) {
    // The copy keeps the tweens alive and the iteration valid while callbacks push to the live
    // list.
    return KillIn(std::vector(S().tweens), pred, complete);
}

// An index entry can outlast a change of target, so the tween's current token is compared again.
bool Bound(const detail::TweenCore& t, const Object* target) {
    return target && t.bound && t.target && t.target == target->life();
}

// The tweens bound to target now, as strong references.
std::vector<std::shared_ptr<detail::TweenCore>> TweensOf(const Object* target) {
    std::vector<std::shared_ptr<detail::TweenCore>> out;
    if (!target) return out;
    auto it = S().byTarget.find(target->life().get());
    if (it == S().byTarget.end()) return out;
    for (auto& weak : it->second) {
        if (auto t = weak.lock(); t && Bound(*t, target)) out.push_back(std::move(t));
    }
    return out;
}

void Unindex(const detail::TweenCore& t) {
    if (!t.target) return;
    auto it = S().byTarget.find(t.target.get());
    if (it == S().byTarget.end()) return;
    std::erase_if(it->second, [&](const std::weak_ptr<detail::TweenCore>& w) {
        auto locked = w.lock();
        return !locked || locked.get() == &t;
    });
    // An emptied entry is erased, or its raw Life key would stay in the map after the last tween
    // has gone.
    if (it->second.empty()) S().byTarget.erase(it);
}
}  // namespace

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    State& s = S();
    // When Ensure returns true, what was held so far is dropped before the new core goes in;
    // clearing later would lose that core too.
    if (s.hook.Ensure()) {
        s.tweens.clear();
        s.byTarget.clear();
    }
    // Index has to come before the move, which leaves core null.
    Index(core);
    s.tweens.push_back(std::move(core));
}

void TweenManager::Index(const std::shared_ptr<detail::TweenCore>& core) {
    if (core && core->bound && core->target) S().byTarget[core->target.get()].push_back(core);
}

void TweenManager::Update() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    State& s = S();
    // A callback that calls Update again would otherwise advance tweens twice and erase from the
    // list under the outer loop.
    if (s.updating) return;
    s.updating = true;
    // Fixed before the loop, so tweens added by callbacks wait for the next pass: with 3 at the
    // start and 1 added, indexes 0 to 2 run.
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
                           [](const std::shared_ptr<detail::TweenCore>& t) {
                               // A completed tween with autoKill off passes this test and stays
                               // listed, so it can still be found and killed.
                               const bool gone = t->killed || t->nested || !t->TargetAlive();
                               if (gone && t->bound) Unindex(*t);
                               return gone;
                           }),
            v.end());
    s.updating = false;
}

int TweenManager::Kill(const std::string& id, bool complete) {
    // An empty id matches nothing; otherwise it would pick the tweens that were never given an id.
    return KillWhere([&](const detail::TweenCore& t) { return !id.empty() && t.id == id; }, complete);
}

int TweenManager::Kill(const Object* target, bool complete) {
    return KillIn(TweensOf(target), [&](const detail::TweenCore& t) { return Bound(t, target); }, complete);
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
    for (auto& t : TweensOf(target)) {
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
    for (auto& t : TweensOf(target)) {
        if (!t->killed && !t->nested && !t->complete && t->TargetAlive()) return true;
    }
    return false;
}

int TweenManager::ActiveCount() {
    return static_cast<int>(std::count_if(S().tweens.begin(), S().tweens.end(),
                                          [](auto& t) { return !t->killed && !t->nested && t->TargetAlive(); }));
}

void TweenManager::Clear() {
    // The flag is set directly, so onKill does not run, and handles that still hold a core see it
    // as inactive.
    for (auto& t : S().tweens) t->killed = true;
    S().tweens.clear();
    S().byTarget.clear();
}

}  // namespace engine::tween
