/*
 * Checks when coroutines hosted by a component advance and that they end with their host, then
 * does the same for calls by method name, queued messages and work posted from another thread.
 * StartCoroutine runs a routine up to its first wait before it returns, so tests can assert right
 * after it and then move time on with Step or StepSeconds. Routines report through the host's log
 * or, where the host may be gone by the time of the check, through a pointer to a local of the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// RestartOnExit holds a Host pointer, while Host::Guarded creates a RestartOnExit by value, so one
// must be declared ahead and the destructor defined after both.
class Host;

// Lives in a routine's frame: when the frame is destroyed (the routine stopped), it starts
// another routine on the same host.
struct RestartOnExit {
    // Borrowed, and used by the destructor, so the host must still exist when the routine's frame
    // is destroyed.
    Host* host;
    int* ticks;
    RoutineHandle* restarted;
    ~RestartOnExit();
};

class Host : public Component {
public:
    std::vector<std::string> log;
    int pings = 0;
    std::string lastMessage;

    Routine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
        log.push_back("scaled");
    }
    Routine Unscaled(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("unscaled");
    }
    Routine Counter() {
        for (;;) {
            // Logs before it waits: one entry at the start and one more for each later frame, so a
            // start and Step(3) give 4.
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Child() {
        co_await NextFrame{};
        co_await NextFrame{};
        log.push_back("child done");
    }
    Routine Parent() {
        log.push_back("parent start");
        // Awaiting another Routine suspends this one until the child has finished.
        co_await Child();
        log.push_back("parent done");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        log.push_back("end of frame");
    }
    // Static, with the count kept outside, so the frame does not refer to a Host and the test can
    // read the count after the host is destroyed.
    static Routine CountInto(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
    Routine Guarded(int* ticks, RoutineHandle* restarted) {
        // The loop below never ends, so this local is destroyed only when the routine is stopped
        // and its frame torn down.
        RestartOnExit guard{this, ticks, restarted};
        for (;;) co_await NextFrame{};
    }
    // Stops itself (all of its host's routines, or by deactivating the object), then waits
    // for a child routine.
    Routine StopSelfThenWaitForChild(bool byDeactivating, int* ticks) {
        // The routine is stopped while it is running, so its frame has to stay usable until the
        // next co_await hands control back.
        if (byDeactivating) gameObject()->SetActive(false);
        else StopAllCoroutines();
        // Must not start the child. A child that ran would leave at least 1 in *ticks, and a
        // parent resumed after it would add 100.
        co_await CountInto(ticks);
        *ticks += 100;
    }
    void Ping() { ++pings; }
    void Receive(const std::string& text) { lastMessage = text; }
};

// Starts a routine while the host's routines are being stopped, so the set of routines can change
// in the middle of that work.
RestartOnExit::~RestartOnExit() { *restarted = host->StartCoroutine(Host::CountInto(ticks)); }

// Invoke and QueueMessage look methods up by these strings; a method not listed here is reported
// as an error.
ENGINE_REGISTER_COMPONENT(Host, engine::Component) {
    t.Method("Ping", &Host::Ping).Method("Receive", &Host::Receive);
}

int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

using RoutineTest = testsupport::EngineTest;

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroUnscaledGoOn) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(host->Scaled(0.5f));
    host->StartCoroutine(host->Unscaled(0.5f));
    Time::SetTimeScale(0);
    // A full second of unscaled time passes, but no scaled time, so only the realtime wait of 0.5
    // s runs out.
    StepSeconds(1.0f);
    EXPECT_EQ(host->log, (std::vector<std::string>{"unscaled"}));
    Time::SetTimeScale(1);
    // Scaled time starts from nothing here: 0.4 s is short of the 0.5 s wait, and the next 0.2 s
    // take it past.
    StepSeconds(0.4f);
    EXPECT_EQ(Count(host->log, "scaled"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Count(host->log, "scaled"), 1);
}

TEST_F(RoutineTest, RoutineRunsAtOnceThenOncePerFrameAndStopsWithItsHost) {
    GameObject* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    Ref<Host> ref(host);
    auto handle = host->StartCoroutine(host->Counter());
    EXPECT_EQ(Count(host->log, "tick"), 1);
    Step(3);
    EXPECT_EQ(Count(host->log, "tick"), 4);
    // Deactivation ends the routine for good. Reactivating the object does not revive it, which is
    // why a second one is started below.
    go->SetActive(false);
    EXPECT_FALSE(handle.running());
    Step(2);
    EXPECT_EQ(Count(host->log, "tick"), 4);

    go->SetActive(true);
    auto second = host->StartCoroutine(host->Counter());
    Object::Destroy(go);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(second.running());
    Step(2);  // nothing resumes into freed memory (the sanitizer build checks this)
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    go->SetActive(false);
    auto handle = host->StartCoroutine(host->Counter());
    EXPECT_FALSE(handle.running());
    // The empty log shows that the body did not even run up to its first wait.
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(logs.Count("inactive"), 1);
}

TEST_F(RoutineTest, ParentWaitsForNestedRoutineAndEndOfFrameWaitResumesSameFrame) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start"}));
    // The child waits twice, so it finishes in the second frame after the start.
    Step(2);
    EXPECT_EQ(Count(host->log, "child done"), 1);
    Step(1);
    EXPECT_EQ(host->log.back(), "parent done");

    host->StartCoroutine(host->EndOfFrame());
    Step(1);
    EXPECT_EQ(host->log.back(), "end of frame");
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    auto a = host->StartCoroutine(host->Counter());
    auto b = host->StartCoroutine(host->Scaled(0.1f));
    host->StopCoroutine(a);
    Step(10);
    // The one entry comes from the start itself, before the routine was stopped.
    EXPECT_EQ(Count(host->log, "tick"), 1);
    EXPECT_EQ(Count(host->log, "scaled"), 1);
    EXPECT_FALSE(b.running());
}

TEST_F(RoutineTest, RoutineStartedWhileItsHostsRoutinesStopGoesWithTheHost) {
    // Deactivating: the object is already inactive when the stopped frame starts one.
    GameObject* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    int ticks = 0;
    RoutineHandle restarted;
    host->StartCoroutine(host->Guarded(&ticks, &restarted));
    // Stopping the routine runs the guard's destructor, whose StartCoroutine is refused with the
    // one logged line.
    go->SetActive(false);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(logs.Count("inactive"), 1);

    // Destroying: the dying object is still active, so the routine runs up to its first
    // wait and stops when its host goes.
    go->SetActive(true);
    host->StartCoroutine(host->Guarded(&ticks, &restarted));
    Object::Destroy(go);
    Step();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(restarted.running());
    Step(3);  // nothing resumes into the freed host (the sanitizer build checks this)
    EXPECT_EQ(ticks, 1);
    // No frame is left behind, neither the guarded routine's nor the restarted one's.
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStoppedItselfStartsNoChild) {
    for (bool byDeactivating : {false, true}) {
        SCOPED_TRACE(byDeactivating ? "deactivating its object" : "stopping its host's routines");
        // Each pass gets its own host, since one way of stopping leaves the object inactive.
        auto* host = GameObject::Create("h")->AddComponent<Host>();
        int ticks = 0;
        auto handle = host->StartCoroutine(host->StopSelfThenWaitForChild(byDeactivating, &ticks));
        EXPECT_FALSE(handle.running());
        Step(3);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
    }
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByName) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->Invoke("Ping", 0.5f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // 0.45 s is short of the 0.5 s delay; the next 0.1 s bring it to 0.55.
    StepSeconds(0.45f);
    EXPECT_EQ(host->pings, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(host->pings, 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));

    host->InvokeRepeating("Ping", 0.f, 0.25f);
    // Frames of 0.05 s over 1.01 s get past the call due at 1.0 and stay well short of the one at
    // 1.25.
    StepSeconds(1.01f, 0.05f);
    EXPECT_EQ(host->pings, 1 + 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
    host->CancelInvoke("Ping");
    StepSeconds(1.0f);
    EXPECT_EQ(host->pings, 6);

    host->Invoke("NoSuchMethod", 0.f);
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    // Without a name it asks about any pending call: the unknown method is reported and not kept
    // waiting.
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, MessagesByObjectNameArriveAtStartOfNextFrame) {
    auto* host = GameObject::Create("_Receiver_")->AddComponent<Host>();
    Engine::QueueMessage("_Receiver_", "Receive", "1#$#2#$#3");
    EXPECT_EQ(host->lastMessage, "");
    Step();
    EXPECT_EQ(host->lastMessage, "1#$#2#$#3");

    // Two failures of different kinds, one error each: the object exists but has no such
    // registered method, and no object has the name at all.
    Engine::QueueMessage("_Receiver_", "Destroy", "");
    Engine::QueueMessage("nobody", "Receive", "x");
    Step();
    EXPECT_EQ(logs.Count(LogType::Error), 2);
}

TEST_F(RoutineTest, PostsFromOtherThreadsRunOnTheMainThread) {
    bool onMain = false;
    std::thread t([&] { Engine::Post([&] { onMain = Engine::IsMainThread(); }); });
    t.join();
    // This alone proves little, since running the work at once on the other thread would store
    // false as well. The check after Step decides.
    EXPECT_FALSE(onMain);
    Step();
    EXPECT_TRUE(onMain);
}

}  // namespace
