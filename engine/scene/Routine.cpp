/*
 * Steps coroutines through their waits, once per frame. A co_await reaches an await_transform
 * overload, which records in the RoutineState what to wait for and suspends; Tick and
 * TickEndOfFrame later test that record and call Resume. The scheduler's vector owns the states,
 * and an intrusive list on each host component lets a host stop its own routines without a search.
 * Stopping or finishing only sets flags and sweepDue_ where the frame may still be in use; Sweep
 * then frees the frame and drops the state when the routine is not running.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace detail {

// The state owns the coroutine frame. Because final_suspend suspends, a finished frame is not
// freed by itself and has to be destroyed here or by the scheduler.
RoutineState::~RoutineState() {
    Unlink();
    if (handle) handle.destroy();
}

// Appends without walking the list, since the first entry's prev is the last entry. With A and B
// listed, A.prev is B; adding C sets C.prev to B, B.next to C and A.prev to C. A lone entry is its
// own prev.
void RoutineState::LinkTo(Component* c) {
    Unlink();
    listHost = c;
    next = nullptr;
    RoutineState* first = c->routines_;
    if (!first) {
        c->routines_ = this;
        prev = this;
        return;
    }
    prev = first->prev;
    prev->next = this;
    first->prev = this;
}

void RoutineState::Unlink() {
    if (!listHost) return;
    RoutineState*& first = listHost->routines_;
    if (this == first) {
        // The first entry's prev is the tail, so the new first entry must inherit it. With no
        // next, the host's list becomes empty.
        first = next;
        if (next) next->prev = prev;
    } else {
        prev->next = next;
        if (next) next->prev = prev;
        else first->prev = prev;
    }
    listHost = nullptr;
    prev = next = nullptr;
}

RoutineState* RoutineState::TakeList(Component* c) {
    RoutineState* first = c->routines_;
    if (!first) return nullptr;
    c->routines_ = nullptr;
    for (RoutineState* s = first; s; s = s->next) {
        // With listHost cleared, a later Unlink does nothing and never touches the host, which may
        // be freed by then.
        s->listHost = nullptr;
        s->prev = nullptr;
    }
    return first;
}

// The exception ends here after one log line. The coroutine then goes on to its final suspend and
// counts as finished, so a parent waiting for it resumes as after a normal return.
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
    // Stamps the current frame; Ready asks for a later one, so even a wait of zero seconds lasts
    // until the next frame.
    w.afterFrame = Time::frameCount();
    s->wait = std::move(w);
}
}  // namespace

std::suspend_always RoutinePromise::await_transform(NextFrame) {
    SetWait(state, WaitState(WaitKind::Frame));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSeconds w) {
    WaitState ws(WaitKind::ScaledUntil);
    // Stored as a point in time: half a second awaited at time 10 is over at 10.5, in the first
    // Tick that sees it.
    ws.until = Time::time() + w.seconds;
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    WaitState ws(WaitKind::UnscaledUntil);
    ws.until = Time::unscaledTime() + w.seconds;
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitUntil w) {
    WaitState ws(WaitKind::Condition);
    ws.condition = std::move(w.condition);
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitWhile w) {
    WaitState ws(WaitKind::Condition);
    auto cond = std::move(w.condition);
    // Turned into a WaitUntil condition by negation. An empty predicate gives true, so the wait
    // ends at the next frame.
    ws.condition = [cond] { return !cond || !cond(); };
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(WaitForEndOfFrame) {
    SetWait(state, WaitState(WaitKind::EndOfFrame));
    // Tells TickEndOfFrame that a pass is worth making; at zero it skips the routine list.
    ++RoutineScheduler::Instance().endOfFrameWaits_;
    return {};
}

std::suspend_always RoutinePromise::await_transform(std::shared_ptr<AsyncOperation> op) {
    WaitState ws(WaitKind::Operation);
    ws.operation = std::move(op);
    SetWait(state, std::move(ws));
    return {};
}

std::suspend_always RoutinePromise::await_transform(Routine&& child) {
    auto childState = child.Release();
    WaitState ws(WaitKind::Routine);
    // The wait shares ownership of the child's state, so its finished and stopped flags can still
    // be read after the scheduler has swept the child away.
    ws.other = childState;
    SetWait(state, std::move(ws));
    // A routine stopped while it runs (its host destroyed or deactivated, or stopped by its
    // own code) never resumes: its child starts without a host, and so stops at once.
    if (childState) {
        const bool live = !state->stopped && state->hostLife && state->hostLife->ptr;
        // The child runs up to its first wait right here, inside the parent's co_await and before
        // the parent suspends.
        RoutineScheduler::Instance().StartState(live ? state->host : nullptr, childState);
    }
    return {};
}

std::suspend_always RoutinePromise::await_transform(const RoutineHandle& other) {
    WaitState ws(WaitKind::Routine);
    // An expired handle locks to null, which Ready treats as a wait that is over.
    ws.other = other.lock();
    SetWait(state, std::move(ws));
    return {};
}

}  // namespace detail

Routine::~Routine() = default;

// Also true while the routine sits suspended in a wait; it means not yet ended, not executing now.
bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped && s->hostLife && s->hostLife->ptr;
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler* instance = new RoutineScheduler();
    return *instance;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    // Takes the state out of the Routine. On the refusals below it dies with this local, and its
    // frame is freed without the body having run, because initial_suspend holds it at the start.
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
    // Stored and linked before the first Resume, so code the routine runs at once can already stop
    // it through its host.
    routines_.push_back(s);
    if (host) s->LinkTo(host);
    RoutineHandle handle{std::weak_ptr<detail::RoutineState>(s)};
    Resume(s);  // runs at once up to the first wait
    return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    // The running check keeps a routine that reaches the scheduler from within its own body from
    // being resumed a second time.
    if (s->finished || s->stopped || s->running || !s->handle) return;
    if (!s->hostLife || !s->hostLife->ptr) {
        s->stopped = true;
        sweepDue_ = true;
        return;
    }
    // Cleared before resuming, because the body's next co_await writes the new wait during
    // resume().
    s->wait = {};
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done()) s->finished = true;
    if (s->finished || s->stopped) sweepDue_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s) return;
    s->stopped = true;
    sweepDue_ = true;
    // A routine that stops itself is still executing in its frame, so it is only flagged and Sweep
    // frees the frame after it has returned.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void RoutineScheduler::StopAll(Component* host) {
    if (host) StopListed(host, true);
}

void RoutineScheduler::HostGone(Component* host) { StopListed(host, false); }

void RoutineScheduler::StopListed(Component* host, bool destroyFrames) {
    // Destroying a routine's frame runs code that may start routines on this host: those
    // join a fresh list. The taken ones stay alive meanwhile (the routine list holds them).
    detail::RoutineState* s = detail::RoutineState::TakeList(host);
    if (s) sweepDue_ = true;
    while (s) {
        detail::RoutineState* next = s->next;
        s->next = nullptr;
        if (!s->finished) {
            s->stopped = true;
            if (destroyFrames && !s->running && s->handle) {
                s->handle.destroy();
                s->handle = {};
            }
        }
        s = next;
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
    using detail::WaitKind;
    // The count is taken up front, so routines started during this pass, which have already run to
    // their first wait, are not looked at until the next one. The second bound covers a list that
    // shrinks meanwhile.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        detail::RoutineState* s = routines_[i].get();
        if (s->finished || s->stopped) continue;
        // A host's destructor marks its routines stopped, so a plain wait needs nothing of
        // the host's until it is over; a wait that runs code asks first whether it is alive.
        const bool runsCode = s->wait.kind == WaitKind::Condition || s->wait.kind == WaitKind::Operation;
        if (runsCode && (!s->hostLife || !s->hostLife->ptr)) {
            s->stopped = true;
            sweepDue_ = true;
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(*s);
        } catch (...) {
            Debug::LogError("Exception in a routine's wait condition");
            // A condition that throws ends its routine, so it is not asked again each frame.
            s->stopped = true;
            sweepDue_ = true;
        }
        if (!ready) continue;
        const auto held = routines_[i];  // the list may grow (and move) while it runs
        Resume(held);
    }
    Sweep();
}

void RoutineScheduler::TickEndOfFrame() {
    // Waits made while this pass runs are for the next frame's end.
    const bool any = endOfFrameWaits_ > 0;
    endOfFrameWaits_ = 0;
    std::size_t count = any ? routines_.size() : 0;
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        const detail::RoutineState* s = routines_[i].get();
        // Only the kind is tested, not afterFrame, so a wait made earlier in this same frame ends
        // now.
        if (s->finished || s->stopped || s->wait.kind != detail::WaitKind::EndOfFrame) continue;
        const auto held = routines_[i];
        Resume(held);
    }
    Sweep();
}

// Works in two passes: frames are destroyed first with the vector intact, then dead entries are
// erased together, which keeps the others in start order.
void RoutineScheduler::Sweep() {
    if (!sweepDue_) return;
    sweepDue_ = false;
    // A routine whose host has gone was marked stopped by the host's destructor, one
    // started without a host when it started.
    auto dead = [](const std::shared_ptr<detail::RoutineState>& s) { return !s->running && (s->finished || s->stopped); };
    // By index: destroying a frame runs code that may start routines (and grow the list).
    bool any = false;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        detail::RoutineState* s = routines_[i].get();
        if (s->running && (s->finished || s->stopped)) sweepDue_ = true;  // goes once it has returned
        if (!dead(routines_[i])) continue;
        any = true;
        s->Unlink();
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    if (any) routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
}

void RoutineScheduler::Clear() {
    // By index: destroying a frame runs code that may start routines.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        detail::RoutineState* s = routines_[i].get();
        s->stopped = true;
        // A running routine keeps its frame here; whoever called Resume still holds its state, and
        // the state's destructor frees the frame after the return.
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    routines_.clear();
    sweepDue_ = false;
    endOfFrameWaits_ = 0;
}

}  // namespace engine
