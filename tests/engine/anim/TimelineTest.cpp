/*
 * Checks when a PlayableDirector calls the play and pause hooks of the clips on its timeline.
 * RecordClip, a behaviour registered for these tests, writes a line to a shared log from each
 * hook, and the director's stopped event adds its own line, so one list shows the order of
 * everything. Tests load or parse a timeline, start it, step frames or move the play head, and
 * compare that list. The stamps are game time, which runs on while the director is paused.
 */
#include <string>
#include <vector>

#include "engine/anim/PlayableBehaviour.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Global because the timeline creates the behaviours itself and the tests hold no pointer to them.
// SetUp empties it, so lines do not carry over between tests.
std::vector<std::string> gLog;
// Counts constructions and is not lowered on destruction, so it shows whether a new play built new
// behaviours.
int gMade = 0;

class RecordClip : public PlayableBehaviour {
public:
    std::string Label;
    // Stays 1 unless the timeline's "fields" sets it, so "x1" in a log line means the default was
    // kept.
    int Count = 1;
    RecordClip() { ++gMade; }
    void OnBehaviourPlay() override {
        gLog.push_back("play " + Label + " x" + std::to_string(Count) + " @" + Stamp());
        // Stops the director from inside its own callback. The line above is written first, so the
        // log shows play before the pause and stop that follow from it.
        if (Label == "stopper") director()->Stop();
    }
    void OnBehaviourPause() override { gLog.push_back("pause " + Label + " @" + Stamp()); }

private:
    static std::string Stamp() {
        char buf[16];
        // Rounds to one decimal, which hides the small error of summing 0.1 s frames.
        std::snprintf(buf, sizeof buf, "%.1f", Time::time());
        return buf;
    }
};
// The quoted name is what "type" in a timeline must say, and the two fields are the ones its
// "fields" object can fill.
ENGINE_REGISTER_PLAYABLE(RecordClip, "RecordClip") { t.Field("Label", &RecordClip::Label).Field("Count", &RecordClip::Count); }

class TimelineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        gMade = 0;
        UseResourceRoot(testsupport::Fixture("anim"));
        director = GameObject::Create("VictoryOverTimeLine")->AddComponent<PlayableDirector>();
        // Keeps the first three characters, so 1.200000 becomes "1.2". That is one decimal as long
        // as the time is below 10.
        director->stopped.Add([this](PlayableDirector&) { gLog.push_back("stopped @" + std::to_string(Time::time()).substr(0, 3)); });
    }
    PlayableDirector* director = nullptr;
};

TEST_F(TimelineTest, HooksRunAtClipStartsAndEnds) {
    logs.Clear();
    auto asset = Resources::Load<TimelineAsset>("Timelines/Result");
    ASSERT_NE(asset, nullptr);
    // A clip of an unknown type is reported and left out; the rest of the timeline still loads.
    EXPECT_EQ(logs.Count("unknown clip type \"NoSuchClip\""), 1);
    EXPECT_FLOAT_EQ(asset->duration, 1.2f);
    director->Play(asset);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_NEAR(director->duration(), 1.2, 1e-6);
    // Runs well past the 1.2 s duration, so a hook called after the end would show up as an extra
    // line.
    StepSeconds(2, 0.1f);
    // "first" plays inside Play, before any frame. "win" starts right at the end of the timeline
    // and still gets both hooks before stopped is raised.
    const std::vector<std::string> expected = {"play first x1 @0.0", "pause first @0.0", "play pose x1 @0.5",
                                               "pause pose @1.0",    "play win x2 @1.2",  "pause win @1.2",
                                               "stopped @1.2"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_EQ(director->time(), 0);
    // Each play makes fresh behaviours.
    EXPECT_EQ(gMade, 3);
    // Play without an argument starts the same timeline again from 0, and its three clips get
    // three new behaviours.
    director->Play();
    EXPECT_EQ(gMade, 6);
}

TEST_F(TimelineTest, OneLongFrameStillPlaysEveryClipInOrder) {
    director->Play(Resources::Load<TimelineAsset>("Timelines/Result"));
    // Play has already logged the clip at time 0. Dropping those lines makes "play pose" the first
    // entry.
    gLog.clear();
    Step(1, 0.3f);  // capped at 1/3 s of scaled time by the frame loop
    Step(1, 0.3f);
    Step(1, 0.3f);
    // This step goes from 0.9 to 1.2 s and passes both the end of "pose" at 1.0 and the start of
    // "win" at 1.2. The hooks must come in timeline order, not grouped by clip.
    Step(1, 0.3f);
    ASSERT_GE(gLog.size(), 5u);
    // rfind with position 0 can only match at the start of the string, so a result of 0 means
    // "begins with".
    EXPECT_EQ(gLog[0].rfind("play pose", 0), 0u);
    EXPECT_EQ(gLog[1].rfind("pause pose", 0), 0u);
    EXPECT_EQ(gLog[2].rfind("play win", 0), 0u);
    EXPECT_EQ(gLog[3].rfind("pause win", 0), 0u);
    EXPECT_EQ(gLog[4].rfind("stopped", 0), 0u);
}

TEST_F(TimelineTest, StopPauseAndLoop) {
    auto asset = TimelineAsset::Parse(R"({ "duration": 2, "tracks": [ { "clips": [
        { "start": 0.5, "duration": 1, "type": "RecordClip", "fields": { "Label": "long" } } ] } ] })",
                                      "inline");
    ASSERT_NE(asset, nullptr);
    director->Play(asset);
    Step(6, 0.1f);
    director->Pause();
    // Game time goes on to 1.1 while the timeline stays at 0.6. Pausing inside a clip calls its
    // pause hook, and Resume calls play again, hence the second pair of lines.
    Step(5, 0.1f);
    director->Resume();
    Step(1, 0.1f);
    director->Stop();
    const std::vector<std::string> expected = {"play long x1 @0.5", "pause long @0.6", "play long x1 @1.1", "pause long @1.2",
                                               "stopped @1.2"};
    EXPECT_EQ(gLog, expected);

    gLog.clear();
    // The field is a plain int, so the enum has to be cast.
    director->extrapolationMode = static_cast<int>(DirectorWrapMode::Loop);
    director->Play();
    StepSeconds(4.5f, 0.1f);
    int plays = 0;
    for (auto& l : gLog) plays += l.rfind("play long", 0) == 0;
    EXPECT_EQ(plays, 3);  // at 0.5, 2.5 and 4.5 s into the play
    EXPECT_EQ(director->state(), PlayState::Playing);
}

TEST_F(TimelineTest, MovingThePlayHeadEntersAndLeavesClips) {
    auto asset = TimelineAsset::Parse(R"({ "duration": 3, "tracks": [ { "clips": [
        { "start": 1, "duration": 1, "type": "RecordClip", "fields": { "Label": "mid" } },
        { "start": 2.5, "duration": 0.2, "type": "RecordClip", "fields": { "Label": "late" } } ] } ] })",
                                      "inline");
    director->Play(asset);
    director->SetTime(1.5);
    // "mid" covers 1 to 2 s, so the first jump entered it and this one leaves it. "late" covers
    // 2.5 to 2.7 s and lies wholly between the two positions.
    director->SetTime(2.8);  // jumps over "late": it does not play
    director->SetTime(0.5);
    EXPECT_EQ(director->time(), 0.5);
    Step(6, 0.1f);  // plays "mid" again at 1.0 s of timeline time
    std::vector<std::string> labels;
    // Cuts off the time stamp: "play mid x1 @0.0" becomes "play mid x1".
    for (auto& l : gLog) labels.push_back(l.substr(0, l.find(" @")));
    const std::vector<std::string> expected = {"play mid x1", "pause mid", "play mid x1"};
    EXPECT_EQ(labels, expected);
}

TEST_F(TimelineTest, StopFromInsideAClipIsSafe) {
    // Both clips start at 0.2 s, and the first one stops the director in its play hook. The second
    // must then not start, though it was due in the same frame.
    auto asset = TimelineAsset::Parse(R"({ "tracks": [ { "clips": [
        { "start": 0.2, "duration": 1, "type": "RecordClip", "fields": { "Label": "stopper" } },
        { "start": 0.2, "duration": 1, "type": "RecordClip", "fields": { "Label": "never" } } ] } ] })",
                                      "inline");
    director->Play(asset);
    Step(5, 0.1f);
    // Five frames end at 0.5 s, before either clip would finish, so the pause and the stop can
    // only come from the Stop call.
    ASSERT_EQ(gLog.size(), 3u);
    EXPECT_EQ(gLog[0], "play stopper x1 @0.2");
    EXPECT_EQ(gLog[1], "pause stopper @0.2");
    EXPECT_EQ(gLog[2].rfind("stopped", 0), 0u);
}

TEST_F(TimelineTest, BadTimelinesLogOneLineAndPlayNothing) {
    // In order: broken JSON, tracks that are no array, a clip without a start, a negative start,
    // and fields given as an array.
    const char* cases[] = {
        "[1, 2",
        R"({ "tracks": 5 })",
        R"({ "tracks": [ { "clips": [ { "duration": 1, "type": "RecordClip" } ] } ] })",
        R"({ "tracks": [ { "clips": [ { "start": -1, "type": "RecordClip" } ] } ] })",
        R"({ "tracks": [ { "clips": [ { "start": 1, "type": "RecordClip", "fields": [1] } ] } ] })",
    };
    for (const char* text : cases) {
        logs.Clear();
        EXPECT_EQ(TimelineAsset::Parse(text, "Timelines/Bad"), nullptr) << text;
        EXPECT_EQ(logs.Count(LogType::Error), 1) << text << "\n" << logs.Dump();
    }
    logs.Clear();
    EXPECT_EQ(Resources::Load<TimelineAsset>("Timelines/Missing"), nullptr);
    // No timeline was ever given to this director, so Play logs one line and the frames below call
    // no hook.
    director->Play();
    EXPECT_EQ(logs.Count("no timeline to play"), 1);
    Step(3, 0.1f);
    EXPECT_TRUE(gLog.empty());

    // A field the behaviour does not have is reported; the clip still plays.
    logs.Clear();
    director->Play(TimelineAsset::Parse(
        R"({ "tracks": [ { "clips": [ { "start": 0, "type": "RecordClip", "fields": { "Label": "x", "Colour": 1, "Count": "two" } } ] } ] })",
        "inline"));
    // The unknown field and the value of the wrong type get one line each. Label is still applied
    // and Count keeps its default, so the clip logs "play x x1". It starts at 0, so no frame is
    // needed.
    EXPECT_EQ(logs.Count("no field \"Colour\""), 1);
    EXPECT_EQ(logs.Count("field \"Count\""), 1);
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog[0].rfind("play x x1", 0), 0u);
}

}  // namespace
