#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

void RoutinePromise::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in routine");
    }
}

namespace {
void SetWait(RoutineState* s, WaitState w) {
    w.afterFrame = Time::frameCount();
    s->wait = std::move(w);
}
}  // namespace

std::suspend_always RoutinePromise::await_transform(NextFrame) {
    SetWait(state, {WaitKind::Frame});
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSeconds w) {
    WaitState ws{WaitKind::ScaledUntil};
    ws.until = Time::time() + w.seconds;
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    WaitState ws{WaitKind::UnscaledUntil};
    ws.until = Time::unscaledTime() + w.seconds;
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitUntil w) {
    WaitState ws{WaitKind::Condition};
    ws.condition = std::move(w.condition);
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitWhile w) {
    WaitState ws{WaitKind::Condition};
    auto cond = std::move(w.condition);
    ws.condition = [cond] { return !cond || !cond(); };
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForEndOfFrame) {
    SetWait(state, {WaitKind::EndOfFrame});
    return {};
}

std::suspend_always RoutinePromise::await_transform(std::shared_ptr<AsyncOperation> op) {
    WaitState ws{WaitKind::Operation};
    ws.operation = std::move(op);
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(Routine&& child) {
    auto childState = child.Release();
    WaitState ws{WaitKind::Routine};
    ws.other = childState;
    SetWait(state, std::move(ws));
    if (childState) RoutineScheduler::Instance().StartState(state->host, childState);
    return {};
}

std::suspend_always RoutinePromise::await_transform(const RoutineHandle& other) {
    WaitState ws{WaitKind::Routine};
    ws.other = other.lock();
    SetWait(state, std::move(ws));
    return {};
}

}  // namespace detail

Routine::~Routine() = default;

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped && s->hostLife && s->hostLife->ptr;
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler* instance = new RoutineScheduler();
    return *instance;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    auto s = routine.Release();
    if (!s || !s->handle) return {};
    if (!host || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" +
                        (host && host->gameObject() ? host->gameObject()->name() : std::string()) + "' is inactive!");
        return {};
    }
    return StartState(host, std::move(s));
}

RoutineHandle RoutineScheduler::StartState(Component* host, std::shared_ptr<detail::RoutineState> s) {
    s->host = host;
    s->hostLife = host ? host->life() : nullptr;
    routines_.push_back(s);
    if (host) byHost_[host].push_back(s);
    RoutineHandle handle{std::weak_ptr<detail::RoutineState>(s)};
    Resume(s);  // runs at once up to the first wait
    return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    if (s->finished || s->stopped || s->running || !s->handle) return;
    if (!s->hostLife || !s->hostLife->ptr) {
        s->stopped = true;
        return;
    }
    s->wait = {};
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done()) s->finished = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s) return;
    s->stopped = true;
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void RoutineScheduler::StopAll(const Component* host) {
    auto it = byHost_.find(host);
    if (it == byHost_.end()) return;
    // Destroying a routine's frame can end others (and so change the table): take the list.
    std::vector<std::weak_ptr<detail::RoutineState>> list = std::move(it->second);
    byHost_.erase(it);
    for (auto& weak : list) {
        auto s = weak.lock();
        if (!s || s->host != host || s->finished) continue;
        s->stopped = true;
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

bool RoutineScheduler::Ready(detail::RoutineState& s) const {
    using detail::WaitKind;
    const auto& w = s.wait;
    bool laterFrame = Time::frameCount() > w.afterFrame;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return laterFrame;
        case WaitKind::ScaledUntil: return laterFrame && Time::time() >= w.until;
        case WaitKind::UnscaledUntil: return laterFrame && Time::unscaledTime() >= w.until;
        case WaitKind::Condition: return laterFrame && (!w.condition || w.condition());
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Routine: return laterFrame && (!w.other || w.other->finished || w.other->stopped);
        case WaitKind::Operation: return laterFrame && (!w.operation || w.operation->isDone());
    }
    return false;
}

void RoutineScheduler::Tick() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->finished || s->stopped) continue;
        if (!s->hostLife || !s->hostLife->ptr) {
            s->stopped = true;
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(*s);
        } catch (...) {
            Debug::LogError("Exception in a routine's wait condition");
            s->stopped = true;
        }
        if (ready) Resume(s);
    }
    Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->finished || s->stopped || s->wait.kind != detail::WaitKind::EndOfFrame) continue;
        Resume(s);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    auto dead = [](const std::shared_ptr<detail::RoutineState>& s) {
        if (s->running) return false;
        if (!s->hostLife || !s->hostLife->ptr) s->stopped = true;
        return s->finished || s->stopped;
    };
    for (auto& s : routines_) {
        if (dead(s) && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    bool any = false;
    for (auto& s : routines_) {
        if (!dead(s)) continue;
        any = true;
        // Forget it in its host's list (a host keeps a handful at most).
        auto it = byHost_.find(s->host);
        if (it == byHost_.end()) continue;
        auto& list = it->second;
        std::erase_if(list, [&](const std::weak_ptr<detail::RoutineState>& w) {
            auto locked = w.lock();
            return !locked || locked == s;
        });
        if (list.empty()) byHost_.erase(it);
    }
    if (any) routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

void RoutineScheduler::Clear() {
    for (auto& s : routines_) {
        s->stopped = true;
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    routines_.clear();
    byHost_.clear();
}

}  // namespace engine
