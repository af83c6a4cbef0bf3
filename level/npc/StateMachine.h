#pragma once
// The rival's throw AI: a small state machine of plain objects.
#include <map>
#include <memory>

#include "engine/core/Args.h"

class NpcController;
class StateMachine;

enum class PlayerState { None = 0, CheckCooldown = 1, CheckThrow = 2, ThrowBall = 3 };

class StateBase {
public:
    virtual ~StateBase() = default;
    ::PlayerState PlayerState = ::PlayerState::None;
    StateMachine* Machine = nullptr;
    NpcController* Owner = nullptr;

    virtual void OnEnter(const engine::Args& args) = 0;
    virtual void OnUpdate(const engine::Args& args) = 0;
    virtual void OnExit(const engine::Args&) {}

protected:
    StateBase(NpcController* owner, ::PlayerState state) : PlayerState(state), Owner(owner) {}
};

// A state that waits: CurrentTime counts the scaled seconds since entry or the last lap.
class TimedState : public StateBase {
public:
    float CurrentTime = 0;
    void OnEnter(const engine::Args&) override { CurrentTime = 0; }

protected:
    using StateBase::StateBase;
    // Adds the frame time; true (and the count starts again) once interval has passed.
    bool Elapsed(float interval);
};

class StateMachine {
public:
    explicit StateMachine(std::shared_ptr<StateBase> beginState);

    std::map<::PlayerState, std::shared_ptr<StateBase>> StateCache;
    StateBase* CurrentState = nullptr;

    void AddState(std::shared_ptr<StateBase> state);
    void ChangeState(::PlayerState target, const engine::Args& args = {});
    void Update();
};

// Waits out the cooldown after a throw.
class CheckCooldownState : public TimedState {
public:
    explicit CheckCooldownState(NpcController* owner) : TimedState(owner, ::PlayerState::CheckCooldown) {}
    float CooldownTime = 1;  // seconds
    void OnUpdate(const engine::Args& args) override;
};

// Scans for a worthwhile gear every UpdateTime seconds.
class CheckThrowState : public TimedState {
public:
    explicit CheckThrowState(NpcController* owner) : TimedState(owner, ::PlayerState::CheckThrow) {}
    float UpdateTime = 0.5f;  // seconds
    void OnEnter(const engine::Args& args) override;
    void OnUpdate(const engine::Args& args) override;
};

// Throws at the target handed in args[0] and goes back to the cooldown.
class ThrowBallState : public StateBase {
public:
    explicit ThrowBallState(NpcController* owner) : StateBase(owner, ::PlayerState::ThrowBall) {}
    void OnEnter(const engine::Args& args) override;
    void OnUpdate(const engine::Args&) override {}
};
