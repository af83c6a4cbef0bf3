/*
 * Checks the delivery of typed messages, sent by name, to callbacks that are registered for a
 * listener object. Tests register lambdas that append a label to a shared list, send under the
 * same name and compare the whole list, which checks order and number of calls as well as arrival.
 * They also change the registrations, destroy listeners or throw while a delivery is under way, to
 * pin down what the rest of that delivery does.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;

// An engine object with nothing of its own: it supplies the identity that registrations belong to
// and a lifetime that a test can end.
struct Listener : engine::Object {};

class EventListenerManagerTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> calls;
    // Held by the fixture, so these three stay alive through the whole test body; tests that need
    // a listener to die create one on the heap.
    Listener a, b, c;

    void Record(Listener& who, const std::string& name, const std::string& callback) {
        // The callback takes no arguments, so it answers only to a send without values. The label
        // is captured by copy because the lambda outlives this call.
        EventListenerManager::RegisterEventListener(&who, name, [this, callback] { calls.push_back(callback); });
    }
};

TEST_F(EventListenerManagerTest, DeliversOnlyToCallbacksOfTheExactSentTypes) {
    const std::string msg = "Typed";
    EventListenerManager::RegisterEventListener(&a, msg, [this] { calls.push_back("()"); });
    EventListenerManager::RegisterEventListener(&a, msg, [this](int) { calls.push_back("int"); });
    EventListenerManager::RegisterEventListener(&a, msg, [this](float) { calls.push_back("float"); });
    EventListenerManager::RegisterEventListener(&a, msg, [this](const std::string&) { calls.push_back("string"); });
    EventListenerManager::RegisterEventListener(&a, msg, [this](int, Vector3) { calls.push_back("int,Vector3"); });
    EventListenerManager::RegisterEventListener(&a, msg, [this](Vector3, int) { calls.push_back("Vector3,int"); });
    EventListenerManager::RegisterEventListener<int, int>(&a, msg, [this](int, int) { calls.push_back("int,int"); });

    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // Matching is exact, after two conversions on the sending side: a double such as 1.0 goes out
    // as a float, and a C string as a std::string. A long or an unsigned is not turned into an
    // int, so no callback runs, and argument order is part of the type.
    const Case cases[] = {
        {"none", [&] { EventListenerManager::SendEvent(msg); }, {"()"}},
        {"int", [&] { EventListenerManager::SendEvent(msg, 7); }, {"int"}},
        {"double literal", [&] { EventListenerManager::SendEvent(msg, 1.0); }, {"float"}},
        {"float", [&] { EventListenerManager::SendEvent(msg, 1.f); }, {"float"}},
        {"C string", [&] { EventListenerManager::SendEvent(msg, "x"); }, {"string"}},
        {"std::string", [&] { EventListenerManager::SendEvent(msg, std::string("x")); }, {"string"}},
        {"int, Vector3", [&] { EventListenerManager::SendEvent(msg, 5, Vector3(1, 2, 3)); }, {"int,Vector3"}},
        {"Vector3, int", [&] { EventListenerManager::SendEvent(msg, Vector3(1, 2, 3), 5); }, {"Vector3,int"}},
        {"long", [&] { EventListenerManager::SendEvent(msg, 7L); }, {}},
        {"unsigned", [&] { EventListenerManager::SendEvent(msg, 7u); }, {}},
        {"three ints", [&] { EventListenerManager::SendEvent(msg, 1, 2, 3); }, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        c.send();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(EventListenerManagerTest, PassesTheSentValues) {
    int coins = 0;
    Vector3 where{};
    EventListenerManager::RegisterEventListener(&a, ConstantDefine::LEVEL_CHANGE_COIN, [&](Vector3 p, int n) {
        where = p;
        coins = n;
    });
    std::vector<std::string> lines;
    EventListenerManager::RegisterEventListener(
        &a, ConstantDefine::SHOW_DIALOG,
        [&](Vector3 girl, Vector3 boy, std::string girlLine, std::string boyLine) {
            // Sent as (4,0,0) and (0,5,0), the vectors give 4 and 5 here; if they were swapped,
            // both numbers would be 0.
            lines = {std::to_string(girl.x), std::to_string(boy.y), girlLine, boyLine};
        });

    EventListenerManager::SendEvent(ConstantDefine::LEVEL_CHANGE_COIN, Vector3(1, 2, 3), 25);
    // One send mixes a C string with a std::string, and both must reach parameters of type
    // std::string.
    EventListenerManager::SendEvent(ConstantDefine::SHOW_DIALOG, Vector3(4, 0, 0), Vector3(0, 5, 0), "hi", std::string("yo"));

    EXPECT_EQ(coins, 25);
    EXPECT_EQ(where, Vector3(1, 2, 3));
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(4.f), std::to_string(5.f), "hi", "yo"}));
}

TEST_F(EventListenerManagerTest, UnknownNameDoesNothing) {
    EventListenerManager::SendEvent(ConstantDefine::SHOW_CROSS);
    EventListenerManager::SendEvent(ConstantDefine::CHANGE_SKIN, 3);
    // Sending to a name without listeners must not create an entry for it, nor write to the log.
    EXPECT_FALSE(EventListenerManager::HasMessage(ConstantDefine::SHOW_CROSS));
    EXPECT_TRUE(logs.Lines().empty()) << logs.Dump();
}

TEST_F(EventListenerManagerTest, OrderDuplicatesAndUnregister) {
    const std::string msg = "Order";
    Record(b, msg, "b1");
    Record(a, msg, "a1");
    // Registered after a1 but expected before it, because b joined the list first and its
    // callbacks stay together.
    Record(b, msg, "b2");
    auto shared = GllobalDelegate<int>([this](int) { calls.push_back("a-int"); });
    EventListenerManager::RegisterEventListener(&a, msg, shared);
    // The same delegate is registered twice on purpose: duplicates are kept, so one send calls it
    // twice.
    EventListenerManager::RegisterEventListener(&a, msg, shared);

    // Listeners in the order first added, each one's callbacks in registration order.
    EventListenerManager::SendEvent(msg);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "b2", "a1"}));
    calls.clear();
    EventListenerManager::SendEvent(msg, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-int", "a-int"}));

    // One unregister removes every callback of the listener under that name, whatever its
    // arity; other names and listeners stay.
    Record(a, "Other", "a-other");
    EventListenerManager::UnregisterEventListener(&a, msg);
    calls.clear();
    EventListenerManager::SendEvent(msg);
    EventListenerManager::SendEvent(msg, 1);
    EventListenerManager::SendEvent("Other");
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "b2", "a-other"}));

    // Absent names and listeners are no error; an emptied name keeps its table.
    EventListenerManager::UnregisterEventListener(&c, msg);
    EventListenerManager::UnregisterEventListener(&a, "Never");
    EventListenerManager::UnregisterEventListener(&b, msg);
    EXPECT_TRUE(EventListenerManager::HasMessage(msg));
    EXPECT_EQ(EventListenerManager::ListenerCount(msg), 0u);
}

TEST_F(EventListenerManagerTest, DeliveryWorksOnASnapshot) {
    const std::string msg = "Snapshot";
    // a removes b (later in the snapshot) and adds c; a also appends to its own list.
    bool first = true;
    EventListenerManager::RegisterEventListener(&a, msg, [&] {
        calls.push_back("a");
        // The changes are made in the first delivery only; without the flag, the second send would
        // register further copies of c and a-late.
        if (first) {
            first = false;
            EventListenerManager::UnregisterEventListener(&b, msg);
            Record(c, msg, "c");
            Record(a, msg, "a-late");
        }
    });
    Record(b, msg, "b");

    EventListenerManager::SendEvent(msg);
    // b is still called although it was unregistered before its turn, and the two new callbacks
    // have to wait for the next send.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    EventListenerManager::SendEvent(msg);
    // Now b is gone. a-late comes before c although it was registered later, because a is ahead of
    // c in the listener order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a-late", "c"}));
}

TEST_F(EventListenerManagerTest, DestroyedListenersAreSkippedAndDropped) {
    const std::string msg = "Gone";
    auto early = std::make_unique<Listener>();
    auto late = std::make_unique<Listener>();
    Record(*early, msg, "early");
    Record(a, msg, "a");
    // a's second callback destroys the late listener before its turn in this delivery.
    EventListenerManager::RegisterEventListener(&a, msg, [&] { late.reset(); });
    Record(*late, msg, "late");
    // A second callback on the same listener shows that destruction silences the listener as a
    // whole, not just its next callback.
    EventListenerManager::RegisterEventListener(late.get(), msg, [&] { calls.push_back("late2"); });

    // This listener dies before the send and the other one during it, so both moments are covered.
    early.reset();
    EventListenerManager::SendEvent(msg);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // The delivery also removes the two destroyed listeners from the table, which leaves a alone.
    EXPECT_EQ(EventListenerManager::ListenerCount(msg), 1u);
}

TEST_F(EventListenerManagerTest, AFailingCallbackEndsTheDeliveryAndReachesTheSender) {
    const std::string msg = "Throws";
    Record(a, msg, "a");
    EventListenerManager::RegisterEventListener(&b, msg, [] { throw std::runtime_error("boom"); });
    Record(c, msg, "c");
    EXPECT_THROW(EventListenerManager::SendEvent(msg), std::runtime_error);
    // The call to a that came before the exception stands, while c, next in line after b, is not
    // reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

}  // namespace
