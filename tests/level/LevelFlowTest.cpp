// The level from its start to its result window, on a small course built in the test.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/GameLogic.h"
#include "level/character/FigureChangeHelper.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"
#include "tests/level/LevelTest.h"
#include "ui/UIManager.h"
#include "ui/views/FailedView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

namespace {

using leveltest::LevelTest;

// Plays the level on a short generated course, from the reset at creation, through the start
// screen, to the win or lose window. The tests set the static GameLogic and PlayerData values
// first, then call BuildCourse, which creates the level and its two runners, and then step time
// until the stage they check. Because that state is static it outlives a level, so several tests
// leave stale values on purpose to see them cleared.
class LevelFlowTest : public LevelTest {};

TEST_F(LevelFlowTest, CreationResetsTheLevelStateAndStaleFlagsOfTheLastLevel) {
    // These values differ from the expected ones below, so a field that creation forgot to reset
    // would fail its check.
    GameLogic::GameToExtend = true;
    GameLogic::ChangeNeedRecover = true;
    GameLogic::ResultWindowOpened = true;
    GameLogic::CurrentLevelAddCoinCount = 30;
    GameLogic::ExtendMultiple = 3;
    GameLogic::CurrentLevelChangeType = LevelChangeType::Hell;
    GameLogic::TryOnSkinId = 4;
    BuildCourse();

    EXPECT_FALSE(GameLogic::GameToExtend);
    EXPECT_FALSE(GameLogic::ChangeNeedRecover);
    EXPECT_FALSE(GameLogic::ResultWindowOpened);
    EXPECT_EQ(GameLogic::CurrentLevelAddCoinCount, 0);
    EXPECT_EQ(GameLogic::ExtendMultiple, 1.f);
    EXPECT_EQ(GameLogic::CurrentLevelChangeType, LevelChangeType::Normal);
    EXPECT_EQ(GameLogic::TryOnSkinId, -1);
    EXPECT_GT(GameLogic::MoveSpeed, 0.f);
}

TEST_F(LevelFlowTest, ALevelIndexWithoutARowFallsBackToLevelOne) {
    // Set before BuildCourse, because the level's row is looked up during creation.
    PlayerData::SetCurrentLevelIndex(9999);
    BuildCourse();
    EXPECT_TRUE(logs.Contains("level 9999 has no LevelTemplate row; level 1 is used"));
    EXPECT_EQ(GameLogic::MoveSpeed, GameLogic::CurrentLevelRow()->MoveSpeed);
    EXPECT_GT(GameLogic::MoveSpeed, 0.f);
}

TEST_F(LevelFlowTest, TheStartScreenHoldsTheRunnersUntilTheLevelStarts) {
    ScenesApiManager::ShowStartView = true;
    // Together with ShowStartView this must be in place before the course is built, since the
    // start screen is what clears it.
    GameLogic::GameToResult = true;  // stale from the last level
    BuildCourse();
    Step(3);
    EXPECT_FALSE(GameLogic::GameToStart);
    EXPECT_FALSE(GameLogic::GameToResult);
    EXPECT_NE(UIManager::GetWindow<TapView>(), nullptr);
    const float z = player->transform()->position().z;
    Step(30);
    // Exact equality is meant: thirty steps behind the start screen must not move the runner at
    // all.
    EXPECT_EQ(player->transform()->position().z, z);

    GameLogic::StartGameByTap();
    Step(30);
    EXPECT_TRUE(GameLogic::GameToStart);
    EXPECT_GT(player->transform()->position().z, z);
    // Both runners start together and nothing has changed their pace, so they stay level.
    EXPECT_NEAR(npc->transform()->position().z, player->transform()->position().z, 1e-4);
}

// Runs the level from an immediate start until a result window opens (or time runs out).
class FinishTest : public LevelTest {
protected:
    // Starts without the start screen and steps by 0.05 seconds. It returns quietly when time runs
    // out, so callers check for themselves how far the level got. The window may still be closed
    // then, as after a win, where the extend run comes first.
    void RunToResult(float seconds) {
        GameLogic::ImmediateStartGame();
        for (float t = 0; t < seconds && !GameLogic::ResultWindowOpened; t += 0.05f) Step(1, 0.05f);
    }
};

TEST_F(FinishTest, ATieIsThePlayersWinAndTheExtendRunOpensTheWinWindowOnce) {
    BuildCourse(10);
    // Neither weight was changed, so the runners arrive equal. Eight seconds reach the finish but
    // not the window: the walk to the extend start takes up to 3.6 seconds more, and the extend
    // run up to 4.1.
    RunToResult(8);
    ASSERT_TRUE(GameLogic::GameToResult);
    EXPECT_FALSE(GameLogic::ResultWindowOpened);  // walking to the extend start
    StepSeconds(3.6f, 0.05f);
    EXPECT_TRUE(GameLogic::GameToExtend);
    StepSeconds(4.1f, 0.05f);
    EXPECT_TRUE(GameLogic::ResultWindowOpened);
    EXPECT_NE(UIManager::GetWindow<SuccessView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<FailedView>(), nullptr);
    // A second opener (the glass mark's timer) is refused.
    EXPECT_FALSE(GameLogic::OpenResultWindow(true));
}

TEST_F(FinishTest, AHigherRivalWinsAndTheLossEndsInTheLoseWindowWithoutItsCutScene) {
    BuildCourse(10);
    // Raising only the rival's weight breaks the tie, which would otherwise go to the player.
    npc->ChangeWeight(20);
    RunToResult(8);
    ASSERT_TRUE(GameLogic::GameToResult);
    // A loss has no extend run, so the window is due much sooner than after a win.
    StepSeconds(2.5f, 0.05f);
    EXPECT_TRUE(GameLogic::ResultWindowOpened);
    EXPECT_NE(UIManager::GetWindow<FailedView>(), nullptr);
    EXPECT_TRUE(logs.Contains("no result timeline TimeLineRoot/FailedOverTimeLine"));
    // Both runners stand at their closing places.
    EXPECT_EQ(player->transform()->parent()->gameObject()->name(), "PlayerOverPos");
    EXPECT_EQ(npc->transform()->parent()->gameObject()->name(), "NpcOverPos");
}

TEST_F(FinishTest, ARewardLevelIsWonWithALowerWeight) {
    // Set before the course is built, so the level is created as a reward level.
    GameLogic::IsRewardLevel = true;
    BuildCourse(10);
    npc->ChangeWeight(30);
    player->ChangeWeight(-30);
    // Confirms that the player really is behind; by weight alone this would be the loss of the
    // test above.
    EXPECT_LT(player->GetWeight(), npc->GetWeight());
    // The longer limit covers the finish and the extend run in one call, and the loop ends as soon
    // as the window opens.
    RunToResult(12);
    EXPECT_TRUE(GameLogic::ResultWindowOpened);
    EXPECT_NE(UIManager::GetWindow<SuccessView>(), nullptr);
}

TEST_F(FinishTest, RunnersStopTheirWorkOnceTheResultIsSet) {
    BuildCourse(10);
    RunToResult(8);
    // Stops the test if the runners have not arrived, since the checks below concern only the time
    // after the result is set.
    ASSERT_TRUE(GameLogic::GameToResult);
    const float before = player->GetWeight();
    player->ChangeWeight(0);
    EXPECT_EQ(player->GetWeight(), before);
    EXPECT_EQ(player->GetBuffCount(), 0);
}

}  // namespace
