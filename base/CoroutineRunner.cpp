/*
 * Holds named queues of actions and the coroutines that space actions out over frames or seconds.
 * Enqueue fills the map and records each new name in queueOrder_, and Update takes actions out
 * again in that order. The static routines touch none of this state: what they need is passed by
 * value and lives in the coroutine frame.
 */
#include "base/CoroutineRunner.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CoroutineRunner, engine::Component) {}

void CoroutineRunner::Enqueue(const std::string& taskName, Action action) {
    auto it = mQueuedActions.find(taskName);
    if (it == mQueuedActions.end()) {
        // A name enters queueOrder_ once, together with its map entry. Neither is removed later,
        // so a drained or cleared queue keeps its turn.
        it = mQueuedActions.emplace(taskName, std::deque<Action>()).first;
        queueOrder_.push_back(taskName);
    }
    it->second.push_back(std::move(action));
}

void CoroutineRunner::ClearQueue(const std::string& taskName) {
    if (taskName.empty()) return;
    auto it = mQueuedActions.find(taskName);
    if (it != mQueuedActions.end()) it->second.clear();
}

std::size_t CoroutineRunner::QueueLength(const std::string& taskName) const {
    auto it = mQueuedActions.find(taskName);
    return it == mQueuedActions.end() ? 0 : it->second.size();
}

void CoroutineRunner::Update() {
    // Actions may queue more actions or clear queues while they run, so every step looks
    // the queue up again instead of holding a reference across the call.
    while (true) {
        auto it = mQueuedActions.find(IMMEDIATE_TASK);
        if (it == mQueuedActions.end() || it->second.empty()) break;
        // The action leaves the queue before it is called, so it may clear or refill its own queue
        // while it runs.
        mInvokeAction = std::move(it->second.front());
        it->second.pop_front();
        if (mInvokeAction) mInvokeAction();
    }
    // A copy, because an action that creates a queue appends to queueOrder_ during the loop.
    const std::vector<std::string> names = queueOrder_;
    for (const std::string& name : names) {
        auto it = mQueuedActions.find(name);
        if (it == mQueuedActions.end() || it->second.empty()) continue;
        mInvokeAction = std::move(it->second.front());
        it->second.pop_front();
        if (mInvokeAction) mInvokeAction();
    }
    mInvokeAction = nullptr;
}

engine::Routine CoroutineRunner::ActionOneByOne(std::vector<Action> actions) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (i > 0) co_await engine::NextFrame{};
        if (actions[i]) actions[i]();
    }
}

engine::Routine CoroutineRunner::ActionOneByOneWithDelay(std::vector<Action> actions, float delayTime) {
    // The wait follows the last action too: three actions with a delay of 2 run at 0, 2 and 4
    // seconds, and the routine ends at 6.
    for (auto& action : actions) {
        if (action) action();
        co_await engine::WaitForSeconds{delayTime};
    }
}

engine::Routine CoroutineRunner::ActionAfterDelay(Action action, float delayTime) {
    co_await engine::WaitForSeconds{delayTime};
    if (action) action();
}

engine::Routine CoroutineRunner::DelayBetweenActions(Action a, float delayTime, Action b) {
    if (a) a();
    co_await engine::WaitForSeconds{delayTime};
    if (b) b();
}

engine::Routine CoroutineRunner::InfiniteDoOneAction(Predicate action, float interval) {
    co_await engine::WaitForSeconds{interval};
    while (action && action()) co_await engine::WaitForSeconds{interval};
}

engine::Routine CoroutineRunner::EveryFrameDoOneAction(Predicate action) {
    do {
        co_await engine::NextFrame{};
    } while (action && action());
}

engine::Routine CoroutineRunner::WWWLoader(std::string path, std::function<void(UrlLoader&)> onSucceed) {
    // The loader lives in the coroutine frame, so onSucceed must not keep the reference it gets.
    UrlLoader loader(path);
    while (!loader.Poll()) co_await engine::NextFrame{};
    if (onSucceed) onSucceed(loader);
}
