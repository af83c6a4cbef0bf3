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
    virtual void OnExit(const engine::Args& args) = 0;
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
class CheckCooldownState : public StateBase {
public:
    explicit CheckCooldownState(NpcController* owner);
    float CooldownTime = 1;  // seconds
    float CurrentTime = 0;
    void OnEnter(const engine::Args& args) override;
    void OnUpdate(const engine::Args& args) override;
    void OnExit(const engine::Args&) override {}
};

// Scans for a worthwhile gear every UpdateTime seconds.
class CheckThrowState : public StateBase {
public:
    explicit CheckThrowState(NpcController* owner);
    float UpdateTime = 0.5f;  // seconds
    float CurrentTime = 0;
    void OnEnter(const engine::Args& args) override;
    void OnUpdate(const engine::Args& args) override;
    void OnExit(const engine::Args&) override {}
};

// Throws at the target handed in args[0] and goes back to the cooldown.
class ThrowBallState : public StateBase {
public:
    explicit ThrowBallState(NpcController* owner);
    void OnEnter(const engine::Args& args) override;
    void OnUpdate(const engine::Args&) override {}
    void OnExit(const engine::Args&) override {}
};
