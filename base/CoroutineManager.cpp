/*
 * Creates one host object with a CoroutineRunner on it and passes work to that component: routines
 * through StartCoroutine, single actions through its named queues. The starting and queueing
 * methods ask m_Hoster for the host at the time of the call, and when it gives null they return an
 * empty handle or drop the action.
 */
#include "base/CoroutineManager.h"

#include "engine/scene/GameObject.h"

CoroutineManager::CoroutineManager() {
    engine::GameObject* go = engine::GameObject::Create("CoroutineRunner");
    m_Hoster = go->AddComponent<CoroutineRunner>();
    engine::GameObject::DontDestroyOnLoad(go);
}

engine::RoutineHandle CoroutineManager::DoAction(std::vector<CoroutineRunner::Action> actionList) {
    CoroutineRunner* host = m_Hoster.get();
    return host ? host->StartCoroutine(CoroutineRunner::ActionOneByOne(std::move(actionList))) : engine::RoutineHandle();
}

engine::RoutineHandle CoroutineManager::DoActionWithDelay(std::vector<CoroutineRunner::Action> actionList, float delay) {
    CoroutineRunner* host = m_Hoster.get();
    return host ? host->StartCoroutine(CoroutineRunner::ActionOneByOneWithDelay(std::move(actionList), delay))
                : engine::RoutineHandle();
}

engine::RoutineHandle CoroutineManager::DoAction(engine::Routine routine) {
    CoroutineRunner* host = m_Hoster.get();
    return host ? host->StartCoroutine(std::move(routine)) : engine::RoutineHandle();
}

void CoroutineManager::QueueAction(const std::string& taskName, CoroutineRunner::Action action) {
    if (CoroutineRunner* host = m_Hoster.get()) host->Enqueue(taskName, std::move(action));
}

// The action isn't called here: it waits in the runner's immediate queue until the runner's next
// Update, or the current one if that is still draining the queue.
void CoroutineManager::ImmediateAction(CoroutineRunner::Action action) {
    QueueAction(CoroutineRunner::IMMEDIATE_TASK, std::move(action));
}

void CoroutineManager::ClearQueue(const std::string& taskName) {
    if (CoroutineRunner* host = m_Hoster.get()) host->ClearQueue(taskName);
}

void CoroutineManager::Dispose() {
    if (CoroutineRunner* host = m_Hoster.get()) engine::Object::Destroy(host->gameObject());
}
