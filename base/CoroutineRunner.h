#pragma once
// Host of named action queues and of the frame-stepped helper routines. Each frame it
// drains the "immediate" queue whole (also what is added meanwhile), then calls one action
// from every non-empty queue in creation order; a queue created during that pass joins
// next frame. Waits in seconds count scaled game time. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/UrlLoader.h"
#include "engine/scene/Component.h"

class CoroutineRunner : public engine::Component {
public:
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;

    static constexpr const char* IMMEDIATE_TASK = "immediate";
    static constexpr std::size_t kInitialQueueCapacity = 128;

    void Update() override;

    void Enqueue(const std::string& taskName, Action action);
    // Empties the named queue; an empty or unknown name changes nothing.
    void ClearQueue(const std::string& taskName);
    std::size_t QueueLength(const std::string& taskName) const;

    static engine::Routine ActionOneByOne(std::vector<Action> actions);
    static engine::Routine ActionOneByOneWithDelay(std::vector<Action> actions, float delayTime);
    static engine::Routine ActionAfterDelay(Action action, float delayTime);
    template <class P>
    static engine::Routine ActionAfterDelay(std::function<void(P)> action, float delayTime, P para) {
        co_await engine::WaitForSeconds{delayTime};
        if (action) action(para);
    }
    static engine::Routine DelayBetweenActions(Action a, float delayTime, Action b);
    static engine::Routine InfiniteDoOneAction(Predicate action, float interval);
    static engine::Routine EveryFrameDoOneAction(Predicate action);
    // Loads path and calls onSucceed with the finished loader, whether it succeeded or not.
    static engine::Routine WWWLoader(std::string path, std::function<void(UrlLoader&)> onSucceed);

private:
    std::unordered_map<std::string, std::deque<Action>> mQueuedActions;
    std::vector<std::string> queueOrder_;  // queue names in creation order
    Action mInvokeAction;
};
