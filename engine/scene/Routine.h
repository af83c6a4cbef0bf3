#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   engine::Routine Blink(Light* l) {
//       while (true) { l->Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   host->StartCoroutine(Blink(light));
//
// A routine runs at once up to its first wait, then resumes during the routine phase of
// later frames (end-of-frame waits: at the end of the frame). It belongs to the component
// that started it and stops when that component is destroyed or its object deactivated.
// A coroutine lambda must not capture: its captures die with the lambda object. Pass what
// it needs as parameters (they are copied into the routine's frame).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Component;
class Routine;
class RoutineHandle;

// Waits a routine can co_await.
struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
// Unscaled frame time: goes on while the time scale is 0.
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};
struct WaitForEndOfFrame {};

// Something that finishes later (a scene load, a web request, a resource load).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const { return done_; }
    virtual float progress() const { return done_ ? 1.f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    void Complete() { done_ = true; progress_ = 1.f; }

private:
    bool done_ = false;
    float progress_ = 0.f;
};

namespace detail {

enum class WaitKind { None, Frame, ScaledUntil, UnscaledUntil, Condition, EndOfFrame, Routine, Operation };

struct RoutineState;

struct WaitState {
    WaitState() = default;
    explicit WaitState(WaitKind k) : kind(k) {}
    WaitKind kind = WaitKind::None;
    double until = 0;
    long afterFrame = 0;  // never resume in the frame the wait was set
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    std::shared_ptr<AsyncOperation> operation;
};

struct RoutinePromise;

struct RoutineState {
    // What the routine passes and a host's teardown read of every routine comes first
    // (the wait's kind and times lead the wait).
    bool finished = false;
    bool stopped = false;  // a routine without a host is stopped when it starts
    bool running = false;
    std::coroutine_handle<RoutinePromise> handle;
    // Its place in its host's list of routines (start order), so that stopping a host's
    // routines costs what that host has. The list's first entry keeps the last in prev.
    Component* listHost = nullptr;  // set while listed
    RoutineState* prev = nullptr;
    RoutineState* next = nullptr;
    WaitState wait;
    std::shared_ptr<Life> hostLife;  // the host component's life block
    Component* host = nullptr;       // valid while hostLife->ptr is set
    ~RoutineState();
    void LinkTo(Component* c);
    void Unlink();
    // Takes every routine off a host's list and returns the first (they stay chained by next).
    static RoutineState* TakeList(Component* c);
};

struct RoutinePromise {
    RoutineState* state = nullptr;  // owned by the Routine, then by the scheduler

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    std::suspend_always await_transform(WaitForEndOfFrame);
    std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
    std::suspend_always await_transform(Routine&& child);
    std::suspend_always await_transform(const RoutineHandle& other);
};

}  // namespace detail

// The coroutine type routines return. Move-only; hand it to StartCoroutine or co_await it
// inside another routine (the parent resumes once the child has finished).
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    Routine(Routine&& o) noexcept = default;
    Routine& operator=(Routine&& o) noexcept = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    std::shared_ptr<detail::RoutineState> Release() { return std::move(state_); }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

inline Routine detail::RoutinePromise::get_return_object() {
    auto s = std::make_shared<RoutineState>();
    s->handle = std::coroutine_handle<RoutinePromise>::from_promise(*this);
    state = s.get();
    return Routine(std::move(s));
}

// A running routine as its starter sees it. Reads "not running" once it finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    bool done() const { return !running(); }
    explicit operator bool() const { return running(); }
    bool operator==(std::nullptr_t) const { return !running(); }
    std::shared_ptr<detail::RoutineState> lock() const { return state_.lock(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// Runs the routines. One per world; the frame loop calls Tick and TickEndOfFrame.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* host);
    void Tick();            // resumes the routines whose waits are over
    void TickEndOfFrame();  // resumes end-of-frame waits
    void Clear();
    std::size_t Count() const { return routines_.size(); }

private:
    friend struct detail::RoutinePromise;
    friend class Component;
    RoutineHandle StartState(Component* host, std::shared_ptr<detail::RoutineState> s);
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    bool Ready(detail::RoutineState& s) const;
    // A host is being freed: what it still lists stops (dropped at the next sweep).
    void HostGone(Component* host);
    // Stops every routine the host lists; destroyFrames also frees the frames of those not
    // running (a host being freed leaves that to the sweep).
    void StopListed(Component* host, bool destroyFrames);
    void Sweep();
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    // A pass over every routine runs only when it has something to do: a sweep once some
    // routine finished or stopped, an end-of-frame pass once some routine waits for it.
    bool sweepDue_ = false;
    std::size_t endOfFrameWaits_ = 0;
};

}  // namespace engine
