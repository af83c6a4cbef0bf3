/*
 * The work runs on a std::thread that keeps its own reference to the Job block and sets an atomic
 * flag as its last step. Update polls that flag, joins the thread and then hands over to onDone.
 */
#include "base/ThreadWatcher.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ThreadWatcher, engine::Component) {}

ThreadWatcher* ThreadWatcher::Launch(const std::string& objectName, std::function<void()> work, std::function<void()> onDone) {
    engine::GameObject* go = engine::GameObject::Create(objectName);
    auto* watcher = go->AddComponent<ThreadWatcher>();
    watcher->job_ = std::make_shared<Job>();
    watcher->job_->work = std::move(work);
    watcher->onDone_ = std::move(onDone);
    return watcher;
}

ThreadWatcher::~ThreadWatcher() {
    // Destroying a std::thread that is still joinable ends the program.
    if (thread_.joinable()) thread_.detach();
}

void ThreadWatcher::Start() {
    if (!job_ || job_->started) return;
    job_->started = true;
    // The thread captures this reference, not the watcher, which may be gone before the work ends.
    std::shared_ptr<Job> job = job_;
    thread_ = std::thread([job] {
        try {
            if (job->work) job->work();
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        } catch (...) {
            engine::Debug::LogError("worker thread failed");
        }
        job->finished.store(true);
    });
}

void ThreadWatcher::Update() {
    if (!job_ || !job_->started || !job_->finished.load()) return;
    if (thread_.joinable()) thread_.join();
    // Without a job, later calls return at the first test, so onDone runs once.
    job_.reset();
    auto done = std::move(onDone_);
    onDone_ = nullptr;
    engine::Object::Destroy(gameObject());
    if (done) done();
}

void ThreadWatcher::OnDestroy() {
    if (thread_.joinable()) thread_.detach();
}
