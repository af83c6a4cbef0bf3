#pragma once
// A throw-away component that waits for one asynchronous operation (checked once a frame;
// a missing one counts as done) or runs one routine to its end, then calls DoneCallback and
// destroys its object. Its object survives scene loads. Main thread only.
#include <functional>
#include <memory>

#include "engine/scene/Component.h"

class CoroutineExecutor : public engine::Component {
public:
    std::function<void()> DoneCallback;

    static CoroutineExecutor* Create(std::shared_ptr<engine::AsyncOperation> asyncOperation, std::function<void()> doneCallback);
    static CoroutineExecutor* Create(engine::Routine routine, std::function<void()> doneCallback);
    void Do(std::shared_ptr<engine::AsyncOperation> asyncOperation, std::function<void()> doneCallback);
    void Do(engine::Routine routine, std::function<void()> doneCallback);

    void Start() override;

private:
    static engine::Routine WaitOperation(engine::Ref<CoroutineExecutor> self, std::shared_ptr<engine::AsyncOperation> op);
    static engine::Routine WaitRoutine(engine::Ref<CoroutineExecutor> self, engine::Routine routine);
    void Finish();
};
