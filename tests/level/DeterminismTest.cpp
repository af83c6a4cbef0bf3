// The same level played twice with the same inputs (stored progress, random seed, frame
// times and the scripted player's taps) runs the same to the bit: runner positions, values,
// bags in flight and the result.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/BagController.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"
#include "tests/support/EngineTest.h"

namespace {

// One frame of the level as numbers; compared bit for bit.
struct Sample {
    float player[3], npc[3];
    float playerValue, npcValue;
    int bags;
    int hits;
    bool operator==(const Sample& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class DeterminismTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    struct Run {
        std::vector<Sample> samples;
        AutoPlayer::Outcome outcome = AutoPlayer::Outcome::None;
    };

    Run Play(int level) {
        // Every run starts from a fresh engine (its clocks at zero, an empty physics world),
        // the same stored progress and the same seed.
        EngineTest::TearDown();
        EngineTest::SetUp();
        engine::Screen::SetResolution(1080, 1920);
        PlayerData::IsInit = false;
        engine::Input::Reset();
        engine::Random::InitState(20261227);
        GuideController::RunningGuide = false;
        // The last run's blackboard flags stay until the start screen clears them.
        GameLogic::GameToStart = GameLogic::GameToResult = false;
        ScenesApiManager::IsInit = false;
        ScenesApiManager::Instance = nullptr;
        AutoPlayer* autoPlayer = AutoPlayer::Create(AutoPlayer::Goal::Win);
        AutoPlayer::LoadLevel(level);
        Run run;
        for (int frame = 0; frame < 1500 && autoPlayer->outcome == AutoPlayer::Outcome::None; ++frame) {
            Step(1, 0.05f);
            auto* p = engine::GameObject::Find("Player");
            auto* n = engine::GameObject::Find("Npc");
            if (!p || !n || !GameLogic::GameToStart) continue;
            Sample s{};
            const auto pp = p->transform()->position(), np = n->transform()->position();
            for (int i = 0; i < 3; ++i) {
                s.player[i] = pp[i];
                s.npc[i] = np[i];
            }
            s.playerValue = p->GetComponent<PlayerController>()->GetWeight();
            s.npcValue = n->GetComponent<NpcController>()->GetWeight();
            s.bags = static_cast<int>(engine::GameObject::FindObjectsOfType<BagController>().size());
            s.hits = GameLogic::HitNpcMarkCount * 1000 + GameLogic::HitPlayerMarkCount;
            run.samples.push_back(s);
        }
        run.outcome = autoPlayer->outcome;
        engine::Object::Destroy(autoPlayer->gameObject());
        Step();
        return run;
    }
};

TEST_F(DeterminismTest, TwoRunsOfALevelWithTheSameInputsAreBitIdentical) {
    // A later stage: gears on both sides, the rival throwing, bags bouncing under physics.
    const Run first = Play(30);
    const Run second = Play(30);
    ASSERT_NE(first.outcome, AutoPlayer::Outcome::None);
    EXPECT_EQ(first.outcome, second.outcome);
    ASSERT_EQ(first.samples.size(), second.samples.size());
    ASSERT_GT(first.samples.size(), 100u);
    int bagsSeen = 0;
    for (std::size_t i = 0; i < first.samples.size(); ++i) {
        ASSERT_TRUE(first.samples[i] == second.samples[i]) << "frame " << i << " differs";
        bagsSeen += first.samples[i].bags;
    }
    EXPECT_GT(bagsSeen, 0);  // the runs did throw
}

}  // namespace
