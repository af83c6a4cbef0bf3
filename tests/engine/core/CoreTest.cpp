/*
 * Checks the engine's basic services: frame and fixed-step time, the wall clock, seeded random
 * numbers, events and loosely typed arguments. The tests use the engine fixture directly and drive
 * time by hand, so expected values can be worked out exactly. They share static clocks and
 * generators, which is why a test sets the seed, zone or time scale it depends on.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Args.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using CoreTest = testsupport::EngineTest;

// Counts fixed steps; the test sets the count to 0 before each stretch it measures.
class FixedCounter : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST_F(CoreTest, FrameTimeIsClampedAndScaledFixedStepsFollowScaledTime) {
    auto* c = GameObject::Create("f")->AddComponent<FixedCounter>();
    Step(1, 0.01f);  // Start runs before fixed steps see the component
    c->fixed = 0;
    Step(1, 1.0f);  // a long hitch counts as 1/3 s
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3.f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f, 1e-6);
    EXPECT_EQ(c->fixed, 17);  // 0.01 carried + 0.3333 s, in 0.02 s steps
    Time::SetTimeScale(0.5f);
    c->fixed = 0;
    Step(10, 0.04f);
    EXPECT_NEAR(Time::deltaTime(), 0.02f, 1e-6);
    // 0.04 s at half speed is 0.02 s a frame, which is one fixed step in each of the ten frames.
    EXPECT_EQ(c->fixed, 10);
    Time::SetTimeScale(0);
    c->fixed = 0;
    Step(10, 0.04f);
    EXPECT_EQ(c->fixed, 0);
    // 1 + 1 + 10 + 10 frames: the count goes on even while the time scale is 0.
    EXPECT_EQ(Time::frameCount(), 22);
}

TEST_F(CoreTest, WallClockLocalTimeInFixedZone) {
    // The harness fixes 2026-01-15 10:00:00 UTC.
    DateTime utc = WallClock::UtcNow();
    EXPECT_EQ(utc.year, 2026);
    EXPECT_EQ(utc.month, 1);
    EXPECT_EQ(utc.day, 15);
    EXPECT_EQ(utc.hour, 10);
    EXPECT_EQ(utc.dayOfWeek, 4);
    EXPECT_EQ(utc.dayOfYear, 15);
    WallClock::SetZone(9 * 3600, "JST");
    DateTime local = WallClock::LocalNow();
    EXPECT_EQ(local.hour, 19);
    EXPECT_EQ(WallClock::FromLocal(local), WallClock::NowUnixMs());
    WallClock::Advance(15 * 3600 * 1000LL);  // past local midnight
    local = WallClock::LocalNow();
    EXPECT_EQ(local.day, 16);
    // 19:00 plus 15 hours is 10:00 on the next local day.
    EXPECT_EQ(local.hour, 10);
    EXPECT_EQ(WallClock::ToUtc(WallClock::FromUtc({2024, 2, 29, 23, 59, 59, 0})).day, 29);
}

TEST_F(CoreTest, RandomIsRepeatableForASeed) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 100));
    Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 100), a[i]);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float f = Random::Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
    }
}

TEST_F(CoreTest, EventToleratesHandlersRemovingEachOther) {
    Event<int> ev;
    std::vector<int> seen;
    Event<int>::Token second = 0;
    ev.Add([&](int v) {
        seen.push_back(v);
        // This runs again on the second Invoke, when the token is already gone, so removing twice
        // has to be harmless.
        ev.Remove(second);
    });
    second = ev.Add([&](int v) { seen.push_back(v * 10); });
    ev.Add([&](int v) { ev.Add([&](int w) { seen.push_back(w * 100); }); });
    ev.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));  // removed before its turn; added ones wait
    ev.Invoke(2);
    // The handler added during the first Invoke gives 200; the one added during this Invoke waits
    // in turn.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 200}));
}

TEST_F(CoreTest, ArgsNormaliseLiteralsAndReportMismatches) {
    Args a = Args::Of(1, 2.5, "text", std::string("s"), true);
    EXPECT_TRUE(a.Is<int>(0));
    EXPECT_TRUE(a.Is<float>(1));
    EXPECT_TRUE(a.Is<std::string>(2));
    EXPECT_EQ(a.Get<std::string>(2), "text");
    EXPECT_FLOAT_EQ(a.Get<float>(1), 2.5f);
    // A wrong type here and an index out of range on the next line each return the fallback and
    // log one error.
    EXPECT_EQ(a.Get<int>(1, -1), -1);
    EXPECT_EQ(a.Get<int>(9, -2), -2);
    EXPECT_EQ(logs.Count(LogType::Error), 2);
}

}  // namespace
