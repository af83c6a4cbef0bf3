// The scripted player wins and loses every level scene the level table names, from the
// start screen to the result window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "tests/support/EngineTest.h"

namespace {

// How a scene is reached: a level row, with or without the body-change flag.
struct SceneRoute {
    std::string scene;
    int index = 0;
    bool bodyChange = false;
    bool reward = false;
    // Reward levels are always won.
    bool losable() const { return !reward; }
};

void PrintTo(const SceneRoute& r, std::ostream* os) { *os << r.scene << " (level " << r.index << (r.bodyChange ? ", A/B" : "") << ")"; }

// Every scene of the table, each with a route; a route that can be lost is preferred.
std::vector<SceneRoute> Routes() {
    std::map<std::string, SceneRoute> byScene;
    std::vector<std::string> order;
    for (const LevelTemplate& row : LevelTemplate::Dic()) {
        const int index = std::stoi(row.key);
        for (bool ab : {false, true}) {
            SceneRoute r{ab ? row.SceneName_AB : row.SceneName, index, ab, index > ConstantDefine::MaxLevelCount};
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

class AllScenesTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SceneRoute> {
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

    AutoPlayer::Outcome Play(const SceneRoute& route, AutoPlayer::Goal goal) {
        PlayerData::change_body_normal_level = route.bodyChange;
        GameLogic::IsRewardLevel = route.reward;
        AutoPlayer* player = AutoPlayer::Create(goal);
        AutoPlayer::LoadLevel(route.index);
        // Frames of 0.1 s (physics still steps at 0.02 s) until a result window opens.
        for (int frame = 0; frame < 1500 && player->outcome == AutoPlayer::Outcome::None; ++frame) Step(1, 0.1f);
        return player->outcome;
    }
};

TEST_P(AllScenesTest, IsWonAndLost) {
    const SceneRoute& route = GetParam();
    EXPECT_EQ(Play(route, AutoPlayer::Goal::Win), AutoPlayer::Outcome::Won) << route.scene << " level " << route.index;
    const auto lost = Play(route, AutoPlayer::Goal::Lose);
    EXPECT_EQ(lost, route.losable() ? AutoPlayer::Outcome::Lost : AutoPlayer::Outcome::Won) << route.scene << " level " << route.index;
}

INSTANTIATE_TEST_SUITE_P(LevelScenes, AllScenesTest, ::testing::ValuesIn(Routes()),
                         [](const ::testing::TestParamInfo<SceneRoute>& info) { return info.param.scene; });

TEST(AllScenesRoutes, TheTableNamesOneHundredThirtyTwoScenes) { EXPECT_EQ(Routes().size(), 132u); }

}  // namespace
