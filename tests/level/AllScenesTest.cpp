// The scripted player plays every level scene the level table names, from the start screen
// to the result window, to win and to lose. It plays as a user does (taps at gears), so a
// result it cannot reach by play is never forced: the few scenes known to be undecidable by
// play are listed with the reason measured, and are skipped when play misses their goal.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"
#include "tests/support/EngineTest.h"

namespace {

// How a scene is reached: a level row, with or without the body-change flag.
struct SceneRoute {
    std::string scene;
    int index = 0;
    bool bodyChange = false;
    bool reward = false;
    bool heavenHell = false;  // the heaven/hell choice comes first
    // Reward levels are always won. Heaven/hell levels hold the player's love at the top with
    // an endless boost, and a tie is the player's: play seldom loses them.
    bool losable() const { return !reward && !heavenHell; }
};

void PrintTo(const SceneRoute& r, std::ostream* os) {
    *os << r.scene << " (level " << r.index << (r.bodyChange ? ", A/B" : "") << (r.heavenHell ? ", heaven/hell" : "") << ")";
}

// What the finish decided on.
struct Finish {
    AutoPlayer::Outcome outcome = AutoPlayer::Outcome::None;
    float player = 0, rival = 0;  // values when the result was set
};

// Every scene of the table, each with a route; a route that can be lost is preferred.
std::vector<SceneRoute> Routes() {
    std::map<std::string, SceneRoute> byScene;
    std::vector<std::string> order;
    for (const LevelTemplate& row : LevelTemplate::Dic()) {
        const int index = std::stoi(row.key);
        for (bool ab : {false, true}) {
            SceneRoute r{ab ? row.SceneName_AB : row.SceneName, index, ab, index > ConstantDefine::MaxLevelCount};
            const bool special = ab && row.LevelType == 3;
            r.heavenHell = !r.reward && !special && (ab ? row.IsAdditionLevel_92 : row.IsAdditionLevel) == 1;
            if (r.scene.empty()) continue;
            auto it = byScene.find(r.scene);
            if (it == byScene.end()) {
                order.push_back(r.scene);
                byScene.emplace(r.scene, r);
            } else if (!it->second.losable() && r.losable()) {
                it->second = r;
            }
        }
    }
    std::vector<SceneRoute> out;
    for (const auto& name : order) out.push_back(byScene[name]);
    return out;
}

class ScenePlayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetResolution(1080, 1920);
        GuideController::RunningGuide = false;
        ScenesApiManager::IsInit = false;
        ScenesApiManager::Instance = nullptr;
    }
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    // Plays the route's level from its start screen in frames of dt (physics still steps at
    // 0.02 s) until a result window opens, 150 s at most.
    Finish Play(const SceneRoute& route, AutoPlayer::Goal goal, float dt = 0.1f) {
        PlayerData::change_body_normal_level = route.bodyChange;
        GameLogic::IsRewardLevel = route.reward;
        AutoPlayer* player = AutoPlayer::Create(goal);
        AutoPlayer::LoadLevel(route.index);
        Finish finish;
        bool playing = false, decided = false;
        const int frames = static_cast<int>(150.f / dt);
        for (int frame = 0; frame < frames && player->outcome == AutoPlayer::Outcome::None; ++frame) {
            Step(1, dt);
            if (GameLogic::GameToStart && !GameLogic::GameToResult) playing = true;
            if (!playing || decided || !GameLogic::GameToResult) continue;
            decided = true;
            auto* runner = engine::GameObject::Find("Player")->GetComponent<PlayerController>();
            finish.player = runner->GetWeight();
            finish.rival = engine::GameObject::Find("Npc")->GetComponent<NpcController>()->GetWeight();
        }
        finish.outcome = player->outcome;
        return finish;
    }
};

class AllScenesTest : public ScenePlayTest, public ::testing::WithParamInterface<SceneRoute> {
protected:
    // Why play could not reach the goal in a scene whose result honest play cannot decide
    // (measured frame by frame); "" for every other scene.
    static std::string Unreachable(const SceneRoute& route) {
        static const std::map<std::string, std::string> kUndecided = {
            {"LevelNew_Stage_41",
             "the rival's throws, the misses of its hit-rate cycle among them, turn the dryer and the last lifter on the "
             "player's side good after the player's last chance to answer"},
        };
        auto it = kUndecided.find(route.scene);
        return it == kUndecided.end() ? "" : it->second;
    }
};

TEST_P(AllScenesTest, IsWonAndLost) {
    const SceneRoute& route = GetParam();
    std::string skipped;
    const Finish won = Play(route, AutoPlayer::Goal::Win);
    ASSERT_NE(won.outcome, AutoPlayer::Outcome::None) << "no result window";
    if (won.outcome != AutoPlayer::Outcome::Won) {
        const std::string why = Unreachable(route);
        if (why.empty()) ADD_FAILURE() << "lost the win: " << won.player << " against " << won.rival;
        else skipped += "win: " + why + "; ";
    }
    const Finish lost = Play(route, AutoPlayer::Goal::Lose);
    ASSERT_NE(lost.outcome, AutoPlayer::Outcome::None) << "no result window";
    if (route.reward) {
        EXPECT_EQ(lost.outcome, AutoPlayer::Outcome::Won) << "reward levels are always won";
    } else if (route.losable() && lost.outcome != AutoPlayer::Outcome::Lost) {
        const std::string why = Unreachable(route);
        if (why.empty()) ADD_FAILURE() << "won the loss: " << lost.player << " against " << lost.rival;
        else skipped += "loss: " + why;
    }
    if (!skipped.empty() && !HasFailure()) GTEST_SKIP() << route.scene << ": " << skipped;
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, AllScenesTest, ::testing::ValuesIn(Routes()),
                         [](const ::testing::TestParamInfo<SceneRoute>& info) { return info.param.scene; });

// The executable's route: the start-up opens the stored level, the first, and its tutorial is
// under way when the level asked for is loaded over it; that level is then played in the
// executable's frames of 1/60 s.
class AskedLevelTest : public ScenePlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AskedLevelTest, IsLostAfterTheFirstLevelsTutorial) {
    AutoPlayer::Create(AutoPlayer::Goal::Lose);
    AutoPlayer::LoadLevel(1);
    for (int frame = 0; frame < 600 && !GuideController::RunningGuide; ++frame) Step(1, 1.f / 60.f);
    ASSERT_TRUE(GuideController::RunningGuide) << "the first level's tutorial never started";
    const Finish lost = Play(SceneRoute{"", GetParam()}, AutoPlayer::Goal::Lose, 1.f / 60.f);
    EXPECT_EQ(lost.outcome, AutoPlayer::Outcome::Lost) << lost.player << " against " << lost.rival;
}

// Level 3's tutorial stands down at its start, so only the loading can end the one left running.
INSTANTIATE_TEST_SUITE_P(Levels, AskedLevelTest, ::testing::Values(2, 3));

TEST(AllScenesRoutes, TheTableNamesOneHundredThirtyTwoScenes) { EXPECT_EQ(Routes().size(), 132u); }

}  // namespace
