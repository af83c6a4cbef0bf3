/*
 * Runs submitted tasks on a fixed set of threads that share one queue. Submit appends under the
 * mutex and wakes one thread; Run takes the front task, releases the lock while it executes, and
 * counts it in running_ so that Pending still covers it. The destructor sets stopping_, empties
 * the queue and joins, so a task must not destroy its own pool.
 */
#include "engine/network/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// A count of 0 becomes 1. Threads start in the body, when the members declared after threads_ are
// initialised too.
WorkerPool::WorkerPool(std::size_t threadCount) : threadCount_(std::max<std::size_t>(1, threadCount)) {
    threads_.reserve(threadCount_);
    for (std::size_t i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) {
        if (t.joinable()) t.join();
    }
}

bool WorkerPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

std::size_t WorkerPool::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

bool WorkerPool::IsPoolThread() const {
    const auto self = std::this_thread::get_id();
    return std::any_of(threads_.begin(), threads_.end(), [&](const std::thread& t) { return t.get_id() == self; });
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_ && queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        // An exception leaving a thread's function would end the process; caught here, it costs
        // only this task.
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("WorkerPool: task failed: ") + e.what());
        } catch (...) {
            Debug::LogError("WorkerPool: task failed");
        }
        std::lock_guard lock(mutex_);
        --running_;
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(4);
    return pool;
}

}  // namespace engine
