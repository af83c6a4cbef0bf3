/*
 * Runs the frame loop and holds the queues and callbacks that feed it. Nearly all state sits in
 * the shared World::State(): other threads add posts, messages and application events under
 * queueMutex, and Frame takes them out at its start. Frame then alternates registered systems with
 * passes over component lists, and leaves destruction and scene loads to its end, when no pass is
 * walking those lists. Callbacks may add or remove entries while a pass runs, so the passes work
 * from tokens, fixed counts or Refs instead of holding iterators across a call.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

using detail::WorldOps;

namespace {

// Set during static initialisation, so it starts as the thread that loads the program;
// MarkMainThread rebinds it.
std::thread::id gMainThread = std::this_thread::get_id();
// Scaled seconds not yet consumed by fixed steps, carried from one frame to the next.
double gFixedAccumulator = 0;

void RunSystems(FramePhase phase) {
    auto& systems = World::State().systems;
    // Systems may add or remove systems while they run: iterate over tokens. The list is
    // kept between calls so a frame allocates nothing here (phases never nest).
    static std::vector<int> tokens;
    tokens.clear();
    // The list is sorted by order, so the tokens keep that order. A system added during this phase
    // has no token here and first runs the next time the phase does.
    for (auto& s : systems) {
        if (s.phase == phase) tokens.push_back(s.token);
    }
    for (int token : tokens) {
        // Looked up again for each token, because an earlier system may have removed this one or
        // shifted the list.
        auto it = std::find_if(systems.begin(), systems.end(), [token](auto& s) { return s.token == token; });
        if (it == systems.end()) continue;
        // Copied because a system may remove itself: erasing its entry would otherwise destroy the
        // callable while it runs.
        auto fn = it->fn;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in an engine system: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in an engine system");
        }
    }
}

// The components of a pass's list that take part in the frame: started, enabled, on an
// active object; the first count of them (those made during the pass wait).
template <class Fn>
void ForEachLive(const detail::ComponentList& list, std::size_t count, Fn fn) {
    // The size is read again on each turn in case a callback shortens the list below count.
    for (std::size_t i = 0; i < count && i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c || c->IsDestroying() || !c->started()) continue;
        if (!c->isActiveAndEnabled()) continue;
        fn(c);
    }
}

void DeliverQueues() {
    auto& w = World::State();
    std::deque<std::function<void()>> posts;
    std::deque<detail::QueuedMessage> messages;
    std::deque<std::pair<bool, bool>> events;
    {
        // Swapping the queues out keeps the lock short and lets a callback post again without
        // deadlocking on this mutex. What it posts waits for the next frame.
        std::lock_guard<std::mutex> lock(w.queueMutex);
        posts.swap(w.posts);
        messages.swap(w.messages);
        events.swap(w.appEvents);
    }
    for (auto& fn : posts) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in a posted call: ") + e.what());
        } catch (...) {
            Debug::LogError("Exception in a posted call");
        }
    }
    for (auto& m : messages) {
        // Resolved only now, so a post or an earlier message in this batch can still create,
        // rename or remove the receiver.
        GameObject* go = GameObject::Find(m.objectName);
        if (!go) {
            Debug::LogError("Message " + m.method + " for " + m.objectName + ": no such active object");
            continue;
        }
        go->SendMessage(m.method, m.arg);
    }
    for (auto& [isFocus, value] : events) {
        if (isFocus) Application::SetFocused(value);
        else Application::SetPaused(value);
        // Collected as Refs before any callback runs, since a callback may change the component
        // list or destroy a later target, which is then skipped.
        std::vector<Ref<Component>> targets;
        for (Component* c : w.components.items) {
            if (c && c->awoken() && c->gameObject()->activeInHierarchy()) targets.emplace_back(c);
        }
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!c) continue;
            bool v = value;
            if (isFocus) WorldOps::SafeCall(c, "OnApplicationFocus", [c, v] { c->OnApplicationFocus(v); });
            else WorldOps::SafeCall(c, "OnApplicationPause", [c, v] { c->OnApplicationPause(v); });
        }
    }
}

void RunInvokes() {
    auto& w = World::State();
    // Invokes added by the methods called below lie past this count and wait for the next frame.
    std::size_t count = w.invokes.size();
    for (std::size_t i = 0; i < count && i < w.invokes.size(); ++i) {
        auto& e = w.invokes[i];
        if (e.cancelled) continue;
        Component* c = e.target.get();
        if (!c) {
            e.cancelled = true;
            continue;
        }
        if (e.due > Time::time()) continue;
        std::string method = e.method;
        // Rescheduled before the call, while e is still valid. Adding to due instead of to the
        // current time keeps the rhythm, with one call per frame at most: due 1.0 and repeat 0.5
        // at time 2.2 gives a call now, then due 1.5, which is called in the next frame.
        if (e.repeat > 0) e.due += e.repeat;
        else e.cancelled = true;
        if (c->IsDestroying()) continue;
        c->CallMethod(method);  // may add invokes: w.invokes can reallocate, so no references kept
    }
    // Entries are only marked during the loop and erased here, so the indexes stay valid while
    // methods run.
    w.invokes.erase(std::remove_if(w.invokes.begin(), w.invokes.end(), [](auto& e) { return e.cancelled || !e.target; }),
                    w.invokes.end());
}

void RunDelayedDestroys() {
    auto& w = World::State();
    for (auto& d : w.delayedDestroy) {
        if (d.target && d.due <= Time::time()) {
            Object::Destroy(d.target.get());
            // An empty target marks the entry as finished; the erase below also drops entries
            // whose target went away by other means.
            d.target.reset();
        }
    }
    w.delayedDestroy.erase(std::remove_if(w.delayedDestroy.begin(), w.delayedDestroy.end(), [](auto& d) { return !d.target; }),
                           w.delayedDestroy.end());
}

}  // namespace

void Engine::Frame(float dt) {
    auto& w = World::State();

    // 1. posts, native messages, focus and pause
    DeliverQueues();
    RunSystems(FramePhase::BeginFrame);

    // 2. time
    Time::Advance(dt);

    // 3. fixed steps; components made before this frame start first, so their first
    // fixed step is in the frame after they were made
    WorldOps::RunStarts();
    gFixedAccumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // A frame may run no step or several: with a step of 0.02, an empty accumulator and a delta of
    // 0.05, two steps run and 0.01 stays for the next frame. The 1e-9 lets a sum that rounding
    // left just under a full step still count. The step must be above zero for the loop to end.
    while (gFixedAccumulator >= step - 1e-9) {
        gFixedAccumulator -= step;
        Time::SetFixedPhase(true, 0);
        ForEachLive(w.fixedUpdates, w.fixedUpdates.items.size(),
                    [](Component* c) { WorldOps::SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
        RunSystems(FramePhase::FixedStep);
        Time::SetFixedPhase(false, 0);
    }

    // 4. input and UI events, Start, Update
    RunSystems(FramePhase::PreUpdate);
    w.inUpdatePhase = true;
    // n bounds the Update pass, so components that join the list during it wait for a later frame.
    const std::size_t n = WorldOps::RunStarts();
    ForEachLive(w.updates, n, [](Component* c) { WorldOps::SafeCall(c, "Update", [c] { c->Update(); }); });
    w.inUpdatePhase = false;

    // 5. delayed calls, routines, animation
    RunInvokes();
    RoutineScheduler::Instance().Tick();
    RunSystems(FramePhase::Animate);

    // 6. LateUpdate
    ForEachLive(w.lateUpdates, w.lateUpdates.items.size(),
                [](Component* c) { WorldOps::SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    RunSystems(FramePhase::PostLate);

    // 7. draw
    RunSystems(FramePhase::Draw);

    // 8. end of frame
    RoutineScheduler::Instance().TickEndOfFrame();
    RunSystems(FramePhase::EndFrame);
    // Goes before ProcessPendingDestroys so that objects whose delay has just run out are handled
    // in this same frame.
    RunDelayedDestroys();
    WorldOps::ProcessPendingDestroys();
    SceneManager::ProcessPendingLoad();
    WorldOps::CompactLists();
}

void Engine::Post(std::function<void()> fn) {
    auto& w = World::State();
    std::lock_guard<std::mutex> lock(w.queueMutex);
    w.posts.push_back(std::move(fn));
}

void Engine::QueueMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
    auto& w = World::State();
    std::lock_guard<std::mutex> lock(w.queueMutex);
    w.messages.push_back({objectName, method, arg});
}

void Engine::SetApplicationFocus(bool focus) {
    auto& w = World::State();
    std::lock_guard<std::mutex> lock(w.queueMutex);
    // Focus and pause share one queue, with true marking focus, so their relative order is kept.
    // Posts and messages are still delivered ahead of both.
    w.appEvents.emplace_back(true, focus);
}

void Engine::SetApplicationPause(bool pause) {
    auto& w = World::State();
    std::lock_guard<std::mutex> lock(w.queueMutex);
    w.appEvents.emplace_back(false, pause);
}

// Takes no lock, unlike Post, so call it on the main thread.
int Engine::AddSystem(FramePhase phase, int order, std::function<void()> fn) {
    auto& w = World::State();
    int token = ++w.lastSystemToken;
    detail::SystemEntry e{token, phase, order, std::move(fn)};
    // One list serves every phase. upper_bound puts a new system after those of equal order:
    // adding order 10 to 0, 10, 20 places it third, so ties run in the order they were added.
    auto it = std::upper_bound(w.systems.begin(), w.systems.end(), e,
                               [](const auto& a, const auto& b) { return a.order < b.order; });
    w.systems.insert(it, std::move(e));
    return token;
}

void Engine::RemoveSystem(int token) {
    auto& s = World::State().systems;
    // An unknown token changes nothing. Shutdown does not reset lastSystemToken, so an old token
    // won't match a system added afterwards.
    s.erase(std::remove_if(s.begin(), s.end(), [token](auto& e) { return e.token == token; }), s.end());
}

bool Engine::HasSystem(int token) {
    auto& s = World::State().systems;
    return std::any_of(s.begin(), s.end(), [token](auto& e) { return e.token == token; });
}

void Engine::Shutdown() {
    auto& w = World::State();
    // Roots are gathered first because destroying objects changes w.objects; the Refs skip a root
    // that an earlier destruction already took along.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : w.objects) {
        if (o && !o->transform()->parent()) roots.emplace_back(o.get());
    }
    for (auto& r : roots) {
        if (GameObject* go = r.get()) WorldOps::DestroyNow(go);
    }
    WorldOps::ProcessPendingDestroys();
    WorldOps::CompactLists();
    RoutineScheduler::Instance().Clear();
    // Cleared after the objects are gone, so work scheduled by their destruction callbacks is
    // dropped too.
    w.invokes.clear();
    w.delayedDestroy.clear();
    w.pendingDestroy.clear();
    w.pendingWake.clear();
    w.pendingStart.clear();
    w.systems.clear();
    w.hasPendingSceneLoad = false;
    {
        // Other threads may still be posting, so the lock is needed here. Anything queued but not
        // delivered is discarded.
        std::lock_guard<std::mutex> lock(w.queueMutex);
        w.posts.clear();
        w.messages.clear();
        w.appEvents.clear();
    }
    // A leftover of 0.015, say, would otherwise make the first fixed step of the next run come
    // early.
    gFixedAccumulator = 0;
    Time::Reset();
}

void Engine::NotifyApplicationQuit() {
    // Refs again, because a quit callback may destroy components that are still waiting for
    // theirs.
    std::vector<Ref<Component>> targets;
    for (Component* c : World::State().components.items) {
        if (c && c->awoken() && !c->IsDestroying() && c->gameObject()->activeInHierarchy()) targets.emplace_back(c);
    }
    for (auto& ref : targets) {
        if (Component* c = ref.get()) WorldOps::SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

bool Engine::IsMainThread() { return std::this_thread::get_id() == gMainThread; }
// gMainThread is a plain variable without a lock, so call this before other threads use
// IsMainThread.
void Engine::MarkMainThread() { gMainThread = std::this_thread::get_id(); }

}  // namespace engine
