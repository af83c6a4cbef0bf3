/*
 * Runs a callback once an asynchronous operation or a routine has ended. Each Create call puts a
 * new executor on a game object of its own and passes its arguments to Do, which stores the
 * callback and starts the matching wait coroutine. Both coroutines end in Finish, which calls back
 * and then destroys the object.
 */
#include "base/CoroutineExecutor.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CoroutineExecutor, engine::Component) {}

CoroutineExecutor* CoroutineExecutor::Create(std::shared_ptr<engine::AsyncOperation> asyncOperation,
                                             std::function<void()> doneCallback) {
    auto* executor = engine::GameObject::Create("CoroutineExecutor")->AddComponent<CoroutineExecutor>();
    executor->Do(std::move(asyncOperation), std::move(doneCallback));
    return executor;
}

CoroutineExecutor* CoroutineExecutor::Create(engine::Routine routine, std::function<void()> doneCallback) {
    auto* executor = engine::GameObject::Create("CoroutineExecutor")->AddComponent<CoroutineExecutor>();
    executor->Do(std::move(routine), std::move(doneCallback));
    return executor;
}

void CoroutineExecutor::Do(std::shared_ptr<engine::AsyncOperation> asyncOperation, std::function<void()> doneCallback) {
    // Stored before the coroutine starts, so Finish finds it however soon the wait ends.
    DoneCallback = std::move(doneCallback);
    StartCoroutine(WaitOperation(engine::Ref<CoroutineExecutor>(this), std::move(asyncOperation)));
}

void CoroutineExecutor::Do(engine::Routine routine, std::function<void()> doneCallback) {
    DoneCallback = std::move(doneCallback);
    StartCoroutine(WaitRoutine(engine::Ref<CoroutineExecutor>(this), std::move(routine)));
}

void CoroutineExecutor::Start() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

engine::Routine CoroutineExecutor::WaitOperation(engine::Ref<CoroutineExecutor> self,
                                                 std::shared_ptr<engine::AsyncOperation> op) {
    while (op && !op->isDone()) co_await engine::NextFrame{};
    // The executor may be gone after the wait; then self gives null and the callback is not
    // called.
    if (CoroutineExecutor* executor = self.get()) executor->Finish();
}

engine::Routine CoroutineExecutor::WaitRoutine(engine::Ref<CoroutineExecutor> self, engine::Routine routine) {
    co_await std::move(routine);
    if (CoroutineExecutor* executor = self.get()) executor->Finish();
}

void CoroutineExecutor::Finish() {
    // Taken out of the member first, so a second Finish would have nothing to call. A moved-from
    // std::function has no specified content, hence the explicit nullptr.
    auto done = std::move(DoneCallback);
    DoneCallback = nullptr;
    if (done) done();
    engine::Object::Destroy(gameObject());
}
