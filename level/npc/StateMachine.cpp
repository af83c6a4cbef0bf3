/*
 * Runs the rival's throw loop: cooldown, scan, throw and back to cooldown. StateMachine keeps the
 * states and forwards updates to the current one, which itself asks for the next through its
 * Machine pointer. With the default times, throws are at least 1.5 scaled seconds apart: 1 of
 * cooldown and 0.5 before the first scan.
 */
#include "level/npc/StateMachine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "level/GameLogic.h"
#include "level/npc/NpcController.h"

StateMachine::StateMachine(std::shared_ptr<StateBase> beginState) {
    StateBase* begin = beginState.get();
    AddState(std::move(beginState));
    CurrentState = begin;
    if (begin) begin->OnEnter({});
}

void StateMachine::AddState(std::shared_ptr<StateBase> state) {
    // The first state for a key wins; a null or a duplicate is dropped.
    if (!state || StateCache.count(state->PlayerState)) return;
    state->Machine = this;
    StateCache.emplace(state->PlayerState, std::move(state));
}

void StateMachine::ChangeState(::PlayerState target, const engine::Args& args) {
    auto it = StateCache.find(target);
    if (it == StateCache.end()) {
        engine::Debug::LogWarning("StateMachine: no state " + std::to_string(static_cast<int>(target)));
        return;
    }
    if (CurrentState) CurrentState->OnExit({});
    CurrentState = it->second.get();
    CurrentState->OnEnter(args);
}

void StateMachine::Update() {
    if (CurrentState) CurrentState->OnUpdate({});
}

bool TimedState::Elapsed(float interval) {
    CurrentTime += engine::Time::deltaTime();
    if (interval > CurrentTime) return false;
    // The overshoot is dropped: frames of 0.2 against an interval of 0.5 fire at 0.6 and restart
    // from 0, not 0.1.
    CurrentTime = 0;
    return true;
}

void CheckCooldownState::OnUpdate(const engine::Args&) {
    if (Elapsed(CooldownTime)) Machine->ChangeState(::PlayerState::CheckThrow);
}

void CheckThrowState::OnEnter(const engine::Args& args) {
    TimedState::OnEnter(args);
    if (GameLogic::IsWeightLevel() && Owner->GetBuffCount() == 0) Owner->SetHandBagVisible(true);
}

void CheckThrowState::OnUpdate(const engine::Args&) {
    if (!Elapsed(UpdateTime)) return;
    if (auto target = Owner->FindTarget()) Machine->ChangeState(::PlayerState::ThrowBall, engine::Args::Of(*target));
}

void ThrowBallState::OnEnter(const engine::Args& args) {
    const engine::Vector3 target = args.Get<engine::Vector3>(0, Owner->transform()->position());
    if (GameLogic::IsWeightLevel()) Owner->RewardLevelShootBall(target);
    else Owner->ShootBall(target, false);
    // This runs inside the outer ChangeState, whose last step is OnEnter, so the cooldown stays
    // the current state.
    Machine->ChangeState(::PlayerState::CheckCooldown);
}
