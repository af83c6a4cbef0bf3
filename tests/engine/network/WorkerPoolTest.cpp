/*
 * Checks that a three-thread pool runs 200 submitted tasks away from the submitting thread, and
 * that a one-thread pool carries on after a task throws. Tasks report through atomics while the
 * test thread polls with a ten-second limit, so a stuck pool ends the wait and fails an
 * expectation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/network/WorkerPool.h"

namespace {

TEST(WorkerPoolTest, RunsEveryTaskOnItsOwnThreads) {
    engine::WorkerPool pool(3);
    const auto caller = std::this_thread::get_id();
    std::atomic<int> done{0};
    std::atomic<int> offCaller{0};
    std::atomic<int> onPool{0};
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(pool.Submit([&] {
            if (std::this_thread::get_id() != caller) ++offCaller;
            if (pool.IsPoolThread()) ++onPool;
            ++done;
        }));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pool.Pending() > 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    // The count is exact only if Pending still includes tasks that are running, not just queued
    // ones.
    EXPECT_EQ(done, 200);
    EXPECT_EQ(offCaller, 200);
    EXPECT_EQ(onPool, 200);
    EXPECT_FALSE(pool.IsPoolThread());
}

TEST(WorkerPoolTest, AThrowingTaskDoesNotStopThePool) {
    // With one worker, no second thread can hide a worker lost to the exception.
    engine::WorkerPool pool(1);
    std::atomic<bool> ran{false};
    pool.Submit([] { throw std::runtime_error("boom"); });
    pool.Submit([&] { ran = true; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ran && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    EXPECT_TRUE(ran);
}

}  // namespace
