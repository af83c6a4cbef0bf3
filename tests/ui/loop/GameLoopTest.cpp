// The whole loop of the game, driven by clicks through the event system: boot, the start
// screen, a level played to its end, the win window's payment, the next level; and a lost
// level retried.
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "level/npc/NpcController.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "services/ads/AdsManager.h"
#include "services/startup/AbTest.h"
#include "services/tracking/CopperHearthHelper.h"
#include "tests/ui/ViewTest.h"
#include "ui/views/FailedView.h"
#include "ui/views/GameView.h"
#include "ui/views/LoadingView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

namespace {

class GameLoopTest : public uitest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();  // the start-up's once-per-process steps run again for this engine
        fake = std::make_shared<platform::FakePlatform>();
        platform::Platform::Install(fake);
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    }
    void TearDown() override {
        CopperHearthHelper::ResetStatics();
        AdsManager::Reset();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ViewTest::TearDown();
        platform::Platform::Uninstall();
        fake.reset();
    }

    // Steps frames of 1/20 s until the condition holds or seconds of game time have passed.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done()) return true;
            Step(1, 0.05f);
        }
        return done();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    static std::string SceneOf(int level) { return LevelTemplate::Tem(level)->SceneName; }

    // Starts the packaged game with the stored current level, waits through the loading
    // bar and the fade, and taps the start screen.
    void Boot(int level) {
        engine::PlayerPrefs::SetInt(ConstantDefine::CURRENT_LEVEL_INDEX, level);
        engine::SceneManager::LoadScene(engine::SceneManager::BuildScenes().front());
        engine::SceneManager::ProcessPendingLoad();
        ASSERT_NE(UIManager::GetWindow<LoadingView>(), nullptr);
        ASSERT_TRUE(StepUntil([] { return UIManager::GetWindow<TapView>() != nullptr; }, 6)) << logs.Dump();
        EXPECT_EQ(ActiveScene(), SceneOf(level));
        StepSeconds(0.5f);
        Click(UIManager::GetWindow<TapView>(), "BG");
        ASSERT_NE(UIManager::GetWindow<GameView>(), nullptr);
        ASSERT_EQ(UIManager::GetWindow<TapView>(), nullptr);
    }
    void PlayToResult() {
        ASSERT_TRUE(StepUntil([] { return UIManager::GetWindow<SuccessView>() || UIManager::GetWindow<FailedView>(); }, 90));
    }

    std::shared_ptr<platform::FakePlatform> fake;
};

TEST_F(GameLoopTest, BootStartScreenLevelWinPaymentAndTheNextLevel) {
    Boot(2);
    // The rival's throws can win a level that is only walked: the scripted player takes it.
    AutoPlayer::Create(AutoPlayer::Goal::Win);
    PlayToResult();
    auto* win = UIManager::GetWindow<SuccessView>();
    ASSERT_NE(win, nullptr) << "level 2 is won by walking to its end";
    const int earned = GameLogic::CurrentLevelAddCoinCount;
    EXPECT_GT(earned, 0);
    EXPECT_EQ(PlayerData::CoinCount(), earned);
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 3);

    StepSeconds(1.1f);  // the suit progress grows first
    Click(win, "NextBtnParent/NextBtn");
    ASSERT_TRUE(StepUntil([] { return UIManager::GetWindow<GameView>() != nullptr; }, 5));
    EXPECT_EQ(ActiveScene(), SceneOf(3));
    EXPECT_EQ(UIManager::GetWindow<TapView>(), nullptr);  // the next level starts at once
    EXPECT_EQ(UIManager::GetWindow<SuccessView>(), nullptr);
    EXPECT_EQ(PlayerData::CoinCount(), earned);
    EXPECT_TRUE(GameLogic::GameToStart);
}

TEST_F(GameLoopTest, ALostLevelIsRetriedFromTheLoseWindow) {
    Boot(2);
    // The rival collects far more love than the player can.
    auto* rival = engine::GameObject::Find("Npc")->GetComponent<NpcController>();
    ASSERT_NE(rival, nullptr);
    rival->ChangeWeight(70);
    PlayToResult();
    auto* lose = UIManager::GetWindow<FailedView>();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 2);

    StepSeconds(3.1f);  // the retry button has grown in
    Click(lose, "RetryBtn");
    ASSERT_TRUE(StepUntil([] { return UIManager::GetWindow<GameView>() != nullptr; }, 5));
    EXPECT_EQ(ActiveScene(), SceneOf(2));
    EXPECT_EQ(UIManager::GetWindow<FailedView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<TapView>(), nullptr);
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 2);
    EXPECT_EQ(PlayerData::CoinCount(), 0);
}

}  // namespace
