// The packaged game boots through its first scene: the root object starts everything,
// the loading bar runs 4 s and the current level's scene follows.
#include "engine/scene/Scene.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/LevelTemplate.h"
#include "services/startup/ApplicationScene.h"
#include "tests/services/tracking/TrackingFixture.h"
#include "ui/UIManager.h"
#include "ui/views/LoadingView.h"

namespace {

using BootTest = TrackingTest;

TEST_F(BootTest, FirstSceneStartsTheGameAndHandsOverToTheCurrentLevel) {
    SetOnline(false);
    const auto scenes = engine::SceneManager::BuildScenes();
    ASSERT_FALSE(scenes.empty());
    ASSERT_EQ(scenes.front(), "ApplicationScene");
    engine::SceneManager::LoadScene(scenes.front());
    engine::SceneManager::ProcessPendingLoad();
    engine::Debug::SetEnabled(true);
    ASSERT_TRUE(YHApplication::AppInstance().As<ApplicationScene>());
    ASSERT_NE(UIManager::GetWindow<LoadingView>(), nullptr);

    StepSeconds(3.9f);
    EXPECT_NE(UIManager::GetWindow<LoadingView>(), nullptr);
    StepSeconds(0.6f);
    Step(5);
    EXPECT_EQ(UIManager::GetWindow<LoadingView>(), nullptr);
    const LevelTemplate* row = LevelTemplate::Tem(std::to_string(PlayerData::CurrentLevelIndex()));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), row->SceneName);
    // The root object and the services it started live on.
    EXPECT_TRUE(YHApplication::AppInstance());
    EXPECT_TRUE(CopperHearthHelper::Instance);
    // The only errors are templates of windows that are not built yet.
    EXPECT_EQ(logs.Count(engine::LogType::Error), logs.Count("missing template \"UI/Prefab/")) << logs.Dump();
}

}  // namespace
