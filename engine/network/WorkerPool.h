#pragma once
// A fixed set of threads that run submitted tasks in submission order. Tasks run on the
// pool's threads, never on the main thread: they must not touch main-thread-only services
// and hand results back through engine::Engine::Post.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(std::size_t threadCount);
    // Tasks not yet started are dropped; running ones are waited for.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False once the pool is shutting down (the task is then dropped).
    bool Submit(std::function<void()> task);
    std::size_t ThreadCount() const { return threadCount_; }
    // Tasks queued or running.
    std::size_t Pending() const;
    // True on one of this pool's threads.
    bool IsPoolThread() const;

    // The process-wide pool for clients whose callbacks run off the main thread (the
    // resumable downloader). Created on first use.
    static WorkerPool& Shared();

private:
    void Run();

    const std::size_t threadCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    std::size_t running_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
