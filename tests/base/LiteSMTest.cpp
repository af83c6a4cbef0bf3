/*
 * Drives a LiteSM through its cycle with two states, Idle and Run, whose callbacks append lines to
 * one shared log, so a single comparison checks which callbacks ran, in what order and with which
 * LastState and LoopTimes. A state is requested with SetNextState and entered by a later Update,
 * so the tests alternate the two calls. The lock, refused names and the typed parameters are
 * checked on the same fixture.
 */
#include <gtest/gtest.h>

#include "base/LiteSM.h"
#include "tests/support/EngineTest.h"

namespace {

class LiteSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Idle", "Run"}) {
            sm.Add(
                name, [this](LiteState& s) { log.push_back("enter " + s.Name + " from " + s.LastState); },
                [this](LiteState& s) { log.push_back("update " + s.Name + " " + std::to_string(s.LoopTimes)); },
                [this](LiteState& s) { log.push_back("exit " + s.Name); });
        }
    }
    LiteSM sm;
    std::vector<std::string> log;
};

TEST_F(LiteSMTest, TransitionsHappenOnTheNextUpdate) {
    sm.Update(0.1f);
    EXPECT_TRUE(log.empty());
    sm.SetNextState("Idle");
    EXPECT_EQ(sm.CurState(), nullptr);
    // This call only enters Idle: the log below has no update line for it, and LoopTimes reads 1
    // on the following call.
    sm.Update(0.1f);
    ASSERT_NE(sm.CurState(), nullptr);
    EXPECT_EQ(sm.CurState()->Performer, &sm);
    sm.Update(0.25f);
    sm.Update(0.25f);
    // 0.25 + 0.25 gives 0.5, so the 0.1 of the entering update is not counted.
    EXPECT_FLOAT_EQ(sm.CurState()->TickTime, 0.5f);
    sm.SetNextState("Run");
    // Exit and enter share this one call, and Run gets no update in it, which leaves its TickTime
    // at 0.
    sm.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle from None", "update Idle 1", "update Idle 2", "exit Idle",
                                             "enter Run from Idle"}));
    EXPECT_FLOAT_EQ(sm.CurState()->TickTime, 0.f);
}

TEST_F(LiteSMTest, WritingTheCurrentNameCancelsAndNoneExitsAtOnce) {
    sm.SetNextState("Idle");
    sm.Update(0);
    sm.SetNextState("Run");
    sm.SetNextState("Idle");
    EXPECT_EQ(sm.NextState(), "None");
    sm.Update(0);
    EXPECT_EQ(sm.CurState()->Name, "Idle");

    log.clear();
    // Unlike a named state, "None" acts inside the setter; the later Update must not log a second
    // exit.
    sm.SetNextState("None");
    EXPECT_EQ(log, std::vector<std::string>{"exit Idle"});
    EXPECT_EQ(sm.CurState(), nullptr);
    sm.Update(0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LiteSMTest, LockIgnoresWritesAndUnknownStatesAreRefused) {
    sm.SetStateLocked(true);
    sm.SetNextState("Idle");
    EXPECT_EQ(sm.NextState(), "None");
    sm.SetStateLocked(false);

    testsupport::LogCapture capture;
    capture.Start();
    sm.SetNextState("Nowhere");
    sm.Update(0);
    EXPECT_EQ(sm.CurState(), nullptr);
    sm.Add("Idle", std::make_shared<LiteState>());
    // Counted before Clear, so whatever the removed "Idle" logs below does not matter here.
    EXPECT_EQ(capture.Count(engine::LogType::Error), 2);
    sm.Clear();
    sm.SetNextState("Idle");
    sm.Update(0);
    EXPECT_EQ(sm.CurState(), nullptr);
}

TEST_F(LiteSMTest, TypedParametersFallBackToTheDefault) {
    EXPECT_EQ(sm.GetIntParam("n", -1), -1);
    EXPECT_EQ(sm.SetIntParam("n", 4), 4);
    EXPECT_EQ(sm.GetIntParam("n", -1), 4);
    // 2^40 does not fit in 32 bits, so a value narrowed to int on the way would fail.
    sm.SetLongParam("l", 1LL << 40);
    EXPECT_EQ(sm.GetLongParam("l", 0), 1LL << 40);
    sm.SetStringParam("s", "x");
    EXPECT_EQ(sm.GetStringParam("s", ""), "x");
    EXPECT_EQ(sm.GetVec3Param("v").x, 0.f);
    sm.SetVec3Param("v", engine::Vector3(1, 2, 3));
    EXPECT_EQ(sm.GetVec3Param("v").z, 3.f);
    EXPECT_EQ(sm.GetSceneObjParam("o"), nullptr);
    EXPECT_TRUE(sm.SetBoolParam("b", true));
    EXPECT_FALSE(sm.GetBoolParam("other", false));
}

}  // namespace
