#pragma once
// Runs actions and routines on a persistent host object "CoroutineRunner": action lists
// one per frame or with delays, caller routines, and named queues served once a frame.
// Main thread only. Calls after the host object was destroyed do nothing.
#include <functional>
#include <string>
#include <vector>

#include "base/CoroutineRunner.h"
#include "base/Singleton.h"
#include "engine/scene/Object.h"

class CoroutineManager : public Singleton<CoroutineManager> {
public:
    CoroutineManager();

    engine::RoutineHandle DoAction(std::vector<CoroutineRunner::Action> actionList);
    engine::RoutineHandle DoActionWithDelay(std::vector<CoroutineRunner::Action> actionList, float delay);
    engine::RoutineHandle DoAction(engine::Routine routine);
    void QueueAction(const std::string& taskName, CoroutineRunner::Action action);
    void ImmediateAction(CoroutineRunner::Action action);
    void ClearQueue(const std::string& taskName);
    // Destroys the host's object (at the end of the frame).
    void Dispose() override;

    CoroutineRunner* Hoster() const { return m_Hoster.get(); }

private:
    engine::Ref<CoroutineRunner> m_Hoster;
};
