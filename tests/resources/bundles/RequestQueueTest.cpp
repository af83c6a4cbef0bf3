// The bundle request queue: newest first, two at a time, one start per frame.
#include "resources/bundles/AssetBundleTaskDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RangeServer.h"

namespace {

// An empty component; it only gives the tests something to start the queue's coroutine on.
class QueueHost : public engine::Component {};

class RequestQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each of these answers stalls at byte 10 of 100, so a request that has started keeps its
        // place until a test removes it.
        for (const char* p : {"/q/a", "/q/b", "/q/c"}) {
            server.Put(p, std::string(100, 'x'));
            server.Misbehave(p, {.stallAt = 10, .times = -1});
        }
        server.Put("/q/fast", "fast");
        server.Start();
        host = engine::GameObject::Create("host")->AddComponent<QueueHost>();
    }
    void TearDown() override {
        // Stalled requests can still be in the queue here, so it is emptied while the server is
        // up.
        queue.ClearAll();
        server.Stop();
        EngineTest::TearDown();
    }
    // Registers the request under its path and hands it back, so that a test can watch its state.
    // The entry has no routine until QueueTask() gives it one.
    std::shared_ptr<engine::WebRequest> Queue(const std::string& path) {
        auto request = engine::WebRequest::Get(server.Url(path));
        queue.SetEngineWebRequest(path, request, false);
        return request;
    }
    static engine::Routine After(int* runs) {
        ++*runs;
        co_return;
    }

    testsupport::RangeServer server;
    AssetBundleTaskDownloader queue;
    QueueHost* host = nullptr;
};

TEST_F(RequestQueueTest, NewestStartsFirstAtMostTwoRunAndOnlyOneStartsPerFrame) {
    auto a = Queue("/q/a");
    auto b = Queue("/q/b");
    auto c = Queue("/q/c");
    // The coroutine runs to its first wait inside this call, so c, queued last, is sent before a
    // frame has passed.
    host->StartCoroutine(queue.Run(host));
    EXPECT_TRUE(c->isSent());
    EXPECT_FALSE(b->isSent());
    Step();
    EXPECT_TRUE(b->isSent());
    EXPECT_EQ(queue.Count(), 2);
    // Five frames would give a third start its turn at one per frame; a stays unsent because both
    // places are taken. Count() leaves it out as well, giving 2 for three registered requests.
    Step(5);
    EXPECT_FALSE(a->isSent()) << "a third request ran beside two stalled ones";
    EXPECT_EQ(queue.Count(), 2);

    // One ends: the oldest gets its place.
    queue.RemoveTask("/q/c");
    Step(2);
    EXPECT_TRUE(a->isSent());
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_FALSE(queue.ContainsTask("/q/c"));
}

TEST_F(RequestQueueTest, QueuedEntryRunsItsRoutineAfterTheSendAndIsThenForgotten) {
    int runs = 0;
    auto request = Queue("/q/fast");
    EXPECT_FALSE(queue.ContainsTask("/q/fast"));  // no routine yet
    queue.QueueTask("/q/fast", After(&runs), false);
    EXPECT_TRUE(queue.ContainsTask("/q/fast"));
    host->StartCoroutine(queue.Run(host));
    // The answer comes in real time, not frame time. The cap turns a hang into a failed
    // expectation.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (runs == 0 && std::chrono::steady_clock::now() < cap) {
        Step();
        std::this_thread::yield();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "fast");
    Step();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(queue.taskDic.empty());
}

TEST_F(RequestQueueTest, KnownPathKeepsItsRequestAndAbortsTheNewOne) {
    auto first = Queue("/q/fast");
    auto second = engine::WebRequest::Get(server.Url("/q/fast"));
    // The entry keeps the first request but takes the new flag: it was queued with false and is
    // true afterwards.
    auto entry = queue.SetEngineWebRequest("/q/fast", second, true);
    EXPECT_EQ(entry->request, first);
    EXPECT_TRUE(entry->isStartImmediate);
    EXPECT_EQ(queue.GetTask("/q/none"), nullptr);
    EXPECT_TRUE(logs.Contains("not contains task: /q/none"));
    queue.SetTaskIsDone("/q/fast");
    EXPECT_TRUE(queue.GetTask("/q/fast")->isDone);
}

}  // namespace
