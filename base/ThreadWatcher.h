#pragma once
// Runs one job on a thread of its own and reports back on the main thread. The thread
// starts in Start; Update checks once a frame whether it has ended, then calls onDone and
// destroys the watcher's object. The job and its result live in a block shared with the
// thread, so a watcher destroyed early (a scene load) leaves the thread nothing dangling.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/scene/Component.h"

class ThreadWatcher : public engine::Component {
public:
    // Creates the object objectName with a watcher for work; onDone runs on the main thread.
    static ThreadWatcher* Launch(const std::string& objectName, std::function<void()> work, std::function<void()> onDone);

    ~ThreadWatcher() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool isThreadAlive() const { return job_ && job_->started && !job_->finished.load(); }

private:
    struct Job {
        std::function<void()> work;
        std::atomic<bool> finished{false};
        bool started = false;
    };
    std::shared_ptr<Job> job_;
    std::function<void()> onDone_;
    std::thread thread_;
};
