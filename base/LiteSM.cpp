/*
 * Runs at most one state at a time. SetNextState records a request and Update carries it out, so
 * callbacks for entering and updating run only inside Update; asking for "None" exits at once.
 */
#include "base/LiteSM.h"

#include "engine/core/Log.h"

void LiteSM::Add(const std::string& name, std::shared_ptr<LiteState> state) {
    if (!state) return;
    if (mStates.count(name)) {
        engine::Debug::LogError("LiteSM: state already added: " + name);
        return;
    }
    state->Name = name;
    state->Performer = this;
    mStates.emplace(name, std::move(state));
}

void LiteSM::Add(const std::string& name, LiteState::Callback onEnter, LiteState::Callback onUpdate, LiteState::Callback onExit) {
    auto state = std::make_shared<LiteState>();
    state->OnEnter = std::move(onEnter);
    state->OnUpdate = std::move(onUpdate);
    state->OnExit = std::move(onExit);
    Add(name, std::move(state));
}

// A pending request, the lock and the parameters are kept.
void LiteSM::Clear() {
    mCurState.reset();
    mStates.clear();
}

void LiteSM::SetNextState(const std::string& name) {
    if (stateLocked_) return;
    if (!mCurState || mCurState->Name != name) {
        mNextState = name;
        if (name == kNone && mCurState) {
            // Moved out first, so the exit callback finds no current state while the local pointer
            // keeps the leaving one alive.
            std::shared_ptr<LiteState> leaving = std::move(mCurState);
            leaving->OnNotifyExit();
        }
        return;
    }
    // Asking for the current state cancels a pending change: in A with B requested, asking for A
    // stays in A.
    mNextState = kNone;
}

void LiteSM::Update(float deltaTime) {
    if (mNextState != kNone) {
        auto it = mStates.find(mNextState);
        if (it == mStates.end()) {
            engine::Debug::LogError("LiteSM: no state named " + mNextState);
            mNextState = kNone;
            return;
        }
        std::shared_ptr<LiteState> target = it->second;
        target->LastState = mCurState ? mCurState->Name : kNone;
        target->TickTime = 0;
        if (mCurState) mCurState->OnNotifyExit();
        // Cleared before the enter callback, so a request made there stands for the next Update.
        mNextState = kNone;
        mCurState = target;
        target->OnNotifyEnter();
        return;
    }
    if (!mCurState) return;
    // This copy keeps the state alive if its callback clears the machine.
    std::shared_ptr<LiteState> current = mCurState;
    current->TickTime += deltaTime;
    current->OnNotifyUpdate();
}
