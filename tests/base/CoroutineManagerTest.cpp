/*
 * Drives CoroutineManager, the CoroutineRunner helpers and CoroutineExecutor frame by frame and
 * checks in which frame their actions run. Step advances by frames and StepSeconds by time in
 * fixed slices, so nothing progresses between these calls except what a method runs immediately.
 * Tests that need exact timing use Record, which notes the frame number with the name; others
 * compare plain order or counters.
 */
#include <gtest/gtest.h>

#include "base/CoroutineExecutor.h"
#include "base/CoroutineManager.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace {

class CoroutineManagerTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;
    // Builds an action that appends, for example, "a1@1" when run in frame 1. It captures the
    // fixture by pointer, so it must not outlive the test.
    CoroutineRunner::Action Record(const std::string& name) {
        return [this, name] { calls.push_back(name + "@" + std::to_string(engine::Time::frameCount())); };
    }
};

TEST_F(CoroutineManagerTest, HostIsAPersistentObject) {
    auto manager = CoroutineManager::Instance();
    ASSERT_NE(manager->Hoster(), nullptr);
    EXPECT_EQ(manager->Hoster()->gameObject()->name(), "CoroutineRunner");
    EXPECT_EQ(manager->Hoster()->gameObject()->scene(), &engine::SceneManager::PersistentScene());
    manager->Dispose();
    Step();
    EXPECT_EQ(manager->Hoster(), nullptr);
    // Queueing after Dispose is accepted quietly, but the action does not run, as the host that
    // served the queues is gone.
    manager->QueueAction("q", Record("after"));
    Step();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CoroutineManagerTest, QueuesServeOneActionPerQueuePerFrame) {
    auto manager = CoroutineManager::Instance();
    manager->QueueAction("a", Record("a1"));
    manager->QueueAction("a", Record("a2"));
    manager->QueueAction("b", Record("b1"));
    for (int i = 0; i < 10; ++i) manager->ImmediateAction(Record("i" + std::to_string(i)));
    Step();
    // Ten immediate actions run in the first frame, followed by one action from each of the two
    // queues, which makes 12; a2 has to wait for frame 2.
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls[0], "i0@1");
    EXPECT_EQ(calls[9], "i9@1");
    EXPECT_EQ(calls[10], "a1@1");
    EXPECT_EQ(calls[11], "b1@1");
    Step();
    EXPECT_EQ(calls.back(), "a2@2");
    EXPECT_EQ(calls.size(), 13u);
}

// An immediate action added by another immediate action still runs in the same frame. A queue
// first created while the queues are being served waits for the next frame.
TEST_F(CoroutineManagerTest, ActionsAddedWhileServingFollowTheRules) {
    auto manager = CoroutineManager::Instance();
    manager->ImmediateAction([&] {
        calls.push_back("i1");
        manager->ImmediateAction([&] { calls.push_back("i2"); });
    });
    manager->QueueAction("a", [&] {
        calls.push_back("a1");
        manager->QueueAction("new", [&] { calls.push_back("new1"); });
    });
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"i1", "i2", "a1"}));
    Step();
    EXPECT_EQ(calls.back(), "new1");
}

TEST_F(CoroutineManagerTest, ClearQueue) {
    auto manager = CoroutineManager::Instance();
    manager->QueueAction("a", Record("a1"));
    manager->QueueAction("b", Record("b1"));
    // Clearing an unknown or an empty name must leave the other queues alone.
    manager->ClearQueue("nobody");
    manager->ClearQueue("");
    manager->ClearQueue("a");
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"b1@1"});
}

TEST_F(CoroutineManagerTest, ThrowingActionLeavesTheRestForNextFrame) {
    auto manager = CoroutineManager::Instance();
    manager->QueueAction("a", [] { throw std::runtime_error("boom"); });
    manager->QueueAction("b", Record("b1"));
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_GE(logs.Count("boom"), 1);
    Step();
    // The exception ended the serving of frame 1 before b's turn. In frame 2 b1 runs, so the
    // throwing action was not retried ahead of it.
    EXPECT_EQ(calls, std::vector<std::string>{"b1@2"});
}

TEST_F(CoroutineManagerTest, ActionListsRunOnePerFrameOrWithDelays) {
    auto manager = CoroutineManager::Instance();
    manager->DoAction(std::vector<CoroutineRunner::Action>{Record("x"), Record("y"), Record("z")});
    // The first action runs inside DoAction itself, before any Step, hence frame 0.
    EXPECT_EQ(calls, std::vector<std::string>{"x@0"});
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x@0", "y@1", "z@2"}));

    calls.clear();
    auto handle = manager->DoActionWithDelay({Record("p"), Record("q")}, 0.5f);
    // p runs at once and q is due at 0.5 s: 0.45 s shows one call and 0.55 s shows two. The
    // closing wait ends at about 1 s, before the 1.05 s reached by the last step.
    StepSeconds(0.45f, 0.05f);
    EXPECT_EQ(calls.size(), 1u);
    StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(handle.running());  // one wait follows the last action too
    StepSeconds(0.5f, 0.05f);
    EXPECT_FALSE(handle.running());

    auto empty = manager->DoActionWithDelay({}, 5.f);
    EXPECT_FALSE(empty.running());
}

TEST_F(CoroutineManagerTest, HelperRoutines) {
    auto* host = CoroutineManager::Instance()->Hoster();
    int polls = 0;
    // The routine waits a frame before its first poll and stops once the action returns false, so
    // five more frames bring the count only to 3.
    host->StartCoroutine(CoroutineRunner::EveryFrameDoOneAction([&] { return ++polls < 3; }));
    EXPECT_EQ(polls, 0);
    Step();
    EXPECT_EQ(polls, 1);
    Step(5);
    EXPECT_EQ(polls, 3);

    int ticks = 0;
    host->StartCoroutine(CoroutineRunner::InfiniteDoOneAction([&] { return ++ticks < 2; }, 1.f));
    StepSeconds(0.9f, 0.1f);
    EXPECT_EQ(ticks, 0);
    // By 3.4 s a third tick would have been due; the count stays at 2 because the second tick
    // returned false.
    StepSeconds(2.5f, 0.1f);
    EXPECT_EQ(ticks, 2);

    std::vector<std::string> seen;
    host->StartCoroutine(CoroutineRunner::DelayBetweenActions([&] { seen.push_back("a"); }, 1.f, [&] { seen.push_back("b"); }));
    host->StartCoroutine(CoroutineRunner::ActionAfterDelay<int>([&](int v) { seen.push_back(std::to_string(v)); }, 0.5f, 7));
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "7"}));
    StepSeconds(0.5f, 0.1f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "7", "b"}));
}

// Counts one step after each of two frames. The counter is held by pointer and must outlive the
// routine.
engine::Routine TwoFrames(int* counter) {
    co_await engine::NextFrame{};
    ++*counter;
    co_await engine::NextFrame{};
    ++*counter;
}

TEST_F(CoroutineManagerTest, ExecutorWaitsThenCallsBackAndGoes) {
    auto op = std::make_shared<engine::AsyncOperation>();
    int done = 0;
    engine::Ref<CoroutineExecutor> exec = CoroutineExecutor::Create(op, [&] { ++done; });
    Step(3);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(exec->gameObject()->scene(), &engine::SceneManager::PersistentScene());
    op->Complete();
    Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(exec, nullptr);

    // With a null operation there is nothing to wait for, and the callback runs before Create
    // returns.
    CoroutineExecutor::Create(std::shared_ptr<engine::AsyncOperation>(), [&] { ++done; });
    EXPECT_EQ(done, 2);

    int counter = 0;
    // The callback reads counter when it runs: 2 + 2 * 10 = 22 shows that it ran once, and only
    // after both increments.
    engine::Ref<CoroutineExecutor> exec2 = CoroutineExecutor::Create(TwoFrames(&counter), [&] { done += counter * 10; });
    Step(3);
    EXPECT_EQ(done, 22);
    EXPECT_EQ(exec2, nullptr);
}

}  // namespace
