/*
 * Opens the packaged windows through UIManager on a fake platform and checks what they show, store
 * and load. A test sets the player's state first, opens a window, steps game time or clicks a node
 * by its path, then reads the result back from the window, the process-wide game state, the log or
 * the fake's call counts. The order matters: the result windows act on the player's data while
 * they open, so level, progress and try-on outfit have to be stored before OpenWindow. Roads that
 * end in a level are judged by the requested scene, as the level scenes need not be part of the
 * package.
 */
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/StageTemplate.h"
#include "engine/core/Time.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/AllSkinChangeController.h"
#include "native/YHApplication.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "services/ads/AdsManager.h"
#include "services/consent/GdprInit.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/ChangeSceneView.h"
#include "ui/views/CoinView.h"
#include "ui/views/FadeView.h"
#include "ui/views/FailedView.h"
#include "ui/views/GameView.h"
#include "ui/views/GuideView.h"
#include "ui/views/LevelView.h"
#include "ui/views/PreloadingView.h"
#include "ui/views/SettingView.h"
#include "ui/views/ShopView.h"
#include "ui/views/BundlePopView.h"
#include "ui/views/CoinLevelView.h"
#include "ui/views/IapShopView.h"
#include "ui/views/SkinRewardView.h"
#include "ui/views/LoadingView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"
#include "ui/widgets/ButtonSoundEffect.h"
#include "ui/widgets/StageStrip.h"

namespace {

using uitest::WindowsTest;

// Opens the windows one after another without closing them, then looks deeper into four that stay
// open: the settings, the shop, the bonus offer and the reward popup. Their pointers are asserted
// because the later blocks read through them.
TEST_F(WindowsTest, EveryWindowTemplateHoldsItsNodesAndImages) {
    // Clearing first leaves only the messages of the openings below, so the zero counts further
    // down speak about these windows and not about the set-up.
    logs.Clear();
    EXPECT_NE(UIManager::OpenWindow<LoadingView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<FadeView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<TapView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<GameView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<ChangeSceneView>(-1, engine::Args::Of(true)), nullptr);
    EXPECT_NE(UIManager::OpenWindow<FailedView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win)), nullptr);
    EXPECT_NE(UIManager::OpenWindow<CoinView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<LevelView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<PreloadingView>(), nullptr);
    auto* settings = UIManager::OpenWindow<SettingView>();
    ASSERT_NE(settings, nullptr);
    auto* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    auto* offer = UIManager::OpenWindow<CoinLevelView>(-1, engine::Args::Of(7));
    ASSERT_NE(offer, nullptr);
    auto* reward = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(1, false, false));
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(UIManager::OpenWindow<IapShopView>(), nullptr);
    EXPECT_NE(UIManager::OpenWindow<BundlePopView>(), nullptr);
    auto* target = engine::GameObject::Create("Target");
    EXPECT_NE(UIManager::OpenWindow<GuideView>(-1, engine::Args::Of(target->transform(), 2)), nullptr);
    for (const char* cell : {"ShopViewItem/SkinItem", "ShopViewItem/PetItem", "IapShopViewItem/ShopItem"}) {
        EXPECT_NE(engine::Resources::Load<engine::Prefab>(std::string("UI/Prefab/") + cell), nullptr) << cell;
    }
    // Two frames run before the log is read, so messages from the windows' first updates count as
    // well as those from opening.
    Step(2);
    // A window that opened may still lack an inner piece, so the log is read too: no message since
    // the clear may hold one of these four fragments. The last two match an image file name or a
    // path under UI/, and a failure prints the log to show which piece it was.
    EXPECT_EQ(logs.Count("no node"), 0) << logs.Dump();
    EXPECT_EQ(logs.Count("carries no"), 0) << logs.Dump();
    EXPECT_EQ(logs.Count(".png"), 0) << logs.Dump();
    EXPECT_EQ(logs.Count("UI/"), 0) << logs.Dump();

    // The reward popup's couple: "To6" leads to its cheering clip, and every outfit node is
    // there with its picture.
    engine::GameObject* figure = reward->SkinModel->gameObject();
    auto* animator = figure->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator && animator->controller);
    const engine::AnimatorController& controller = *animator->controller;
    const int to6 = controller.FindParameter("To6");
    // The index is compared with the transitions' conditions below, so a negative one, which names
    // no parameter, ends the test here.
    ASSERT_GE(to6, 0);
    const engine::AnimatorLayer& layer = controller.layers.at(0);
    // The parameter alone proves nothing: some transition of the first layer must have a condition
    // on it and lead to a state that holds a clip. The flag is or-ed, so one such transition is
    // enough and later ones cannot clear it.
    bool to6Leads = false;
    for (const auto& tr : layer.transitions) {
        for (const auto& c : tr.conditions) to6Leads = to6Leads || (c.parameter == to6 && layer.states.at(tr.to).clip);
    }
    EXPECT_TRUE(to6Leads);
    auto* dresser = figure->GetComponent<AllSkinChangeController>();
    ASSERT_NE(dresser, nullptr);
    // The sizes are asserted before the walk over the nodes, since an empty or short list would
    // let the loop below pass without having looked at every outfit.
    ASSERT_EQ(dresser->BoyClothNodeList.size(), static_cast<std::size_t>(ConstantDefine::MaxSkinCount));
    ASSERT_EQ(dresser->GirlClothNodeList.size(), static_cast<std::size_t>(ConstantDefine::MaxSkinCount));
    for (const auto* list : {&dresser->BoyClothNodeList, &dresser->GirlClothNodeList}) {
        for (const auto& node : *list) {
            ASSERT_TRUE(node);
            auto* image = node->gameObject()->GetComponent<engine::Image>();
            EXPECT_TRUE(image && image->sprite()) << node->gameObject()->name();
        }
    }
    // The bonus offer's guide video: a looping clip into the raw image, which holds the still
    // frame the build draws.
    ASSERT_TRUE(offer->MovieVideo && offer->MovieTexture);
    EXPECT_FALSE(offer->MovieVideo->clip().empty());
    EXPECT_TRUE(offer->MovieVideo->isLooping());
    ASSERT_NE(PreloadResourceData::VideoDefaultTexture, nullptr);
    // The video's target and the raw image's texture must be one and the same, or the clip would
    // play into a texture that the window does not show.
    EXPECT_EQ(offer->MovieVideo->targetTexture(), offer->MovieTexture->texture());
    EXPECT_EQ(offer->MovieTexture->texture()->pixels(), PreloadResourceData::VideoDefaultTexture->pixels());
    EXPECT_TRUE(offer->MovieVideo->isPlaying());

    // Every settings switch and shop tab says what it is, and a shop cell's preview area
    // lets the outfit's picture show through.
    for (const char* label : {"Buttons/Music/Label", "Buttons/Voice/Label", "Buttons/Shake/Label", "GDPR_Btn/Label", "Restore_Btn/Label",
                              "Debug/AddCoinBtn/Label", "Debug/UnlockVideoRewardBtn/Label"}) {
        engine::Transform* t = settings->transform()->Find(label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_FALSE(t->gameObject()->GetComponent<engine::Text>()->text().empty()) << label;
    }
    EXPECT_NE(settings->ABTestChooser->captionText(), nullptr);  // shows the chosen group
    for (const char* label : {"ButtonNode/GirlButton/Bg/Label", "ButtonNode/BoyButton/Bg/Label", "ButtonNode/PetButton/Bg/Label"}) {
        engine::Transform* t = shop->transform()->Find(label);
        ASSERT_NE(t, nullptr) << label;
        EXPECT_FALSE(t->gameObject()->GetComponent<engine::Text>()->text().empty()) << label;
    }
    for (const auto& cell : shop->SkinList) {
        // Cells the shop left switched off are not on screen, so the look of their preview area is
        // not checked.
        if (!cell->gameObject()->activeSelf()) continue;
        EXPECT_EQ(cell->PreviewButton->gameObject()->GetComponent<engine::Image>()->color().a, 0.f);
    }

    // Every stage badge and outfit picture the tables name is drawn by the build.
    for (const StageTemplate* row : StageTemplate::Lis()) {
        // A stage row can name two badges, and either may be empty, which means there is no
        // picture to look for.
        for (const std::string& icon : {row->Icon, row->Icon_92}) {
            if (!icon.empty()) {
                EXPECT_NE(engine::Resources::Load<engine::Sprite>("UI/StageIcon/" + icon), nullptr) << icon;
            }
        }
    }
    for (const ClothTemplate* row : ClothTemplate::Lis()) {
        if (row->Icon.empty()) continue;
        EXPECT_NE(engine::Resources::Load<engine::Sprite>("UI/SkinIcon/" + row->Icon), nullptr) << row->Icon;
        // One outfit name stands for two pictures, the second with "_2" added: a row with icon "x"
        // needs both UI/SkinIcon/x and UI/SkinIcon/x_2.
        EXPECT_NE(engine::Resources::Load<engine::Sprite>("UI/SkinIcon/" + row->Icon + "_2"), nullptr) << row->Icon;
    }
    for (const PetTemplate* row : PetTemplate::Lis()) {
        if (row->Icon.empty()) continue;
        EXPECT_NE(engine::Resources::Load<engine::Sprite>("UI/PetIcon/" + row->Icon), nullptr) << row->Icon;
    }
}

// Samples the bar halfway and again just after its end. No level is stored here, so the fresh
// player data must lead to level 1.
TEST_F(WindowsTest, LoadingBarFillsInFourSecondsThenLoadsTheLevel) {
    auto* view = UIManager::OpenWindow<LoadingView>();
    engine::Ref<engine::Image> bar = view->BarImage;
    StepSeconds(2.f);
    // Two of four seconds give a fill of 0.5. The tolerance of 0.03 is worth 0.12 s of the bar's
    // time, room for whole frames that do not land exactly on the second.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.03f);
    // 2.0 + 2.1 = 4.1 s, a little past the bar's end, by which time the window has closed itself
    // and asked for the scene.
    StepSeconds(2.1f);
    EXPECT_EQ(UIManager::GetWindow<LoadingView>(), nullptr);
    EXPECT_TRUE(LoadedLevel(1)) << logs.Dump();
}

// Level 12 is the second of levels 11 to 15, so cell 1 must be finished, cell 2 current and cell 3
// still open. The cells are named by their place in the stage, not by the level number.
TEST_F(WindowsTest, StartScreenShowsTheStageStripAndStartsTheLevel) {
    PlayerData::SetCurrentLevelIndex(12);
    auto* tap = UIManager::OpenWindow<TapView>();
    engine::Transform* grid = tap->LevelGrid.get();
    ASSERT_EQ(grid->childCount(), 5);  // stage 3: levels 11 to 15
    EXPECT_EQ(grid->GetChild(0)->gameObject()->name(), "1");
    EXPECT_TRUE(grid->Find("1/Finished")->gameObject()->activeSelf());
    EXPECT_TRUE(grid->Find("2/Current")->gameObject()->activeSelf());
    EXPECT_FALSE(grid->Find("3/Finished")->gameObject()->activeSelf());
    EXPECT_EQ(tap->LevelTxt->text(), "关卡12");
    // The test did not open the coin counter: the start screen brings it along, and has to take it
    // away again when the level starts.
    EXPECT_NE(UIManager::GetWindow<CoinView>(), nullptr);

    Click(tap, "BG");
    EXPECT_EQ(UIManager::GetWindow<TapView>(), nullptr);
    EXPECT_EQ(UIManager::GetWindow<CoinView>(), nullptr);
    EXPECT_TRUE(GameLogic::GameToStart);
    EXPECT_NE(UIManager::GetWindow<GameView>(), nullptr);
}

// Checks the wrap at the end of the stage map: after stage 40 the strip's right-hand badge belongs
// to stage 1.
TEST_F(WindowsTest, LastStageUnderABodyChangeFlagShowsStageOnesBadgeOnTheRight) {
    // The fixture prepared its data before this flag went up, so the stage config is loaded again
    // under it. The flag is process-wide, and TearDown lowers it for the next test.
    PlayerData::change_body_normal_level = true;
    PreloadResourceData::LoadStageConfigData();
    PlayerData::SetCurrentLevelIndex(240);  // stage 40, the last the A/B stage map holds
    EXPECT_EQ(StageStrip::NextStage(40), 1);
    auto* tap = UIManager::OpenWindow<TapView>();
    ASSERT_NE(tap->RightStageIcon->sprite(), nullptr);
    // The sprite is traced back to its resource path, so the check names the very badge the table
    // gives for stage 1 and not just some picture.
    EXPECT_EQ(engine::Resources::PathOf(tap->RightStageIcon->sprite().get()),
              "UI/StageIcon/" + PreloadResourceData::GetStageIconByStageIndex(1));
}

// Follows the Next road. Opening the win window pays and advances at once, before a frame is
// stepped: 100 coins plus the fixture's 50 make 150, and the stored level goes from 4 to 5.
TEST_F(WindowsTest, WinPaysAdvancesAndTheNextRoadLoadsTheNextLevel) {
    PlayerData::SetCurrentLevelIndex(4);
    PlayerData::SetCoinCount(100);
    auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
    EXPECT_EQ(PlayerData::CoinCount(), 150);
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 5);
    // The stored level has already moved on to 5, so the level whose result is on show is kept
    // apart. It goes back to -1 once the window is left for the next level.
    EXPECT_EQ(ScenesApiManager::InResultLevelIndex, 4);
    EXPECT_EQ(win->PassCoinCount->text(), "50");
    Click(win, "NextBtnParent/NextBtn");  // ignored while the progress grows
    EXPECT_NE(UIManager::GetWindow<SuccessView>(), nullptr);
    StepSeconds(1.1f);
    Click(win, "NextBtnParent/NextBtn");
    EXPECT_EQ(UIManager::GetWindow<SuccessView>(), nullptr);
    // Next goes straight into the level, while the Close road leaves this flag set to bring up the
    // start screen.
    EXPECT_FALSE(ScenesApiManager::ShowStartView);
    EXPECT_TRUE(LoadedLevel(5)) << logs.Dump();
    EXPECT_EQ(ScenesApiManager::InResultLevelIndex, -1);
}

// Buys the multiplied reward with a video, once with the coin counter open and once without it,
// and then clicks again. Opening the window has already paid the plain 50, so the video may add
// only the rest: with a factor of 3 that is 100 more, 150 in all.
TEST_F(WindowsTest, MultiplierIsPaidOnceWithOrWithoutACoinCounter) {
    for (bool withCounter : {true, false}) {
        SCOPED_TRACE(withCounter ? "with a coin counter" : "without a coin counter");
        // The second round would otherwise start with the first round's win window and counter
        // still open.
        UIManager::CloseAllWindows(true);
        Step();
        PlayerData::SetCoinCount(0);
        // The fake's count keeps growing over both rounds, so only the difference tells how many
        // videos this round showed.
        const int shownBefore = VideosShown();
        VideosGrant(true);
        auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
        // The win window opens the counter itself, so it is closed afterwards to make the payment
        // work with no counter to fly the coins to.
        if (!withCounter) UIManager::CloseWindow<CoinView>(true);
        StepSeconds(1.1f);
        ASSERT_TRUE(win->ArrowAnimation->isPlaying());
        Click(win, "RewardBtn");
        // The factor depends on where the swinging arrow stood at the click, so it is read from
        // the window after the click instead of being expected as a fixed number.
        const int multiply = win->CoinMultiply;
        EXPECT_GE(multiply, 2);
        EXPECT_EQ(PlayerData::CoinCount(), 50 * multiply);
        // The button's children still take clicks: the reward is not paid again.
        Click(win, "RewardBtn/Text");
        Click(win, "RewardBtn/Icon");
        EXPECT_EQ(VideosShown() - shownBefore, 1);
        EXPECT_EQ(PlayerData::CoinCount(), 50 * multiply);
        if (withCounter) {
            // The stored coins are right at once, but the number on the counter catches up over
            // time, so it is compared only after a second.
            StepSeconds(1.1f);
            EXPECT_EQ(UIManager::GetWindow<CoinView>()->ShownCoins(), 50 * multiply);
        }
    }
}

// Places the arrow by hand against the wheel's points and asks for the factor. The cases show that
// a point belongs to the section on its left: exactly on point 2 pays 3, one unit further right
// pays 5.
TEST_F(WindowsTest, WheelMultiplierFollowsTheArrowBetweenThePoints) {
    auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
    // With the animation stopped, only the test moves the arrow.
    win->ArrowAnimation->Stop();
    engine::Transform* arrow = win->ArrowAnimation->transform();
    const struct {
        int point;
        float offset;
        int multiply;
    } cases[] = {{0, 1, 2}, {2, 0, 3}, {2, 1, 5}, {3, 1, 3}, {4, 1, 2}};
    for (const auto& c : cases) {
        engine::Vector3 p = arrow->position();
        // Only x decides the section, so y and z keep the arrow's own values.
        arrow->SetPosition({win->MultiplyPoints[c.point]->position().x + c.offset, p.y, p.z});
        win->RefreshRewardCount();
        EXPECT_EQ(win->CoinMultiply, c.multiply) << "point " << c.point << " + " << c.offset;
    }
    // The loop's last case leaves the factor at 2, and 50 * 2 gives the shown +100. Reordering the
    // cases would change this text.
    EXPECT_EQ(win->RewardCoinCount->text(), "+100");
}

// Leaves the win window in the middle of the growth, by the Close road. Growing from 99 by a
// positive factor ends at 100, whatever the factor is, and that full progress must survive the
// early exit.
TEST_F(WindowsTest, ClosingTheWinWhileTheProgressGrowsKeepsTheEarnedSuit) {
    PlayerData::SetCurrentLevelIndex(4);
    PlayerData::SetCurrentSkinProgress(99);
    // Guards the premise: with a factor of zero nothing would grow, and the checks below would say
    // nothing about a suit that was earned.
    ASSERT_GT(LevelTemplate::Tem(4)->SkinProgressFactor, 0);
    auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
    EXPECT_TRUE(win->IsGrowSkin);
    StepSeconds(0.5f);
    Click(win, "Close");
    // Half a second before the click and one after it make 1.5 s, longer than the growth takes, so
    // a late end of the growth would show here.
    StepSeconds(1.f);
    EXPECT_EQ(UIManager::GetWindow<SuccessView>(), nullptr);
    EXPECT_TRUE(ScenesApiManager::ShowStartView);
    // The suit was never offered: the next win offers it again.
    EXPECT_EQ(PlayerData::CurrentSkinProgress(), 100);
}

// Two popups compete here: the try-on, opened together with the win window, and the offer of the
// suit whose progress fills up meanwhile. The offer must wait for the try-on to close and must not
// be lost.
TEST_F(WindowsTest, ASuitEarnedWhileTheTryOnPopupIsUpIsOfferedWhenItCloses) {
    PlayerData::SetCurrentLevelIndex(4);
    PlayerData::SetCurrentSkinProgress(99);
    // Set before the win window opens, as that window reads it and puts up the try-on popup by
    // itself.
    GameLogic::TryOnSkinId = 2;
    auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
    auto* tryOn = UIManager::GetWindow<SkinRewardView>();
    ASSERT_NE(tryOn, nullptr);
    EXPECT_TRUE(tryOn->IsTryOn);
    StepSeconds(1.2f);  // the growth ends with the suit earned, the try-on still up
    EXPECT_FALSE(win->IsGrowSkin);
    // Same pointer as before: the earned suit has neither replaced nor closed the popup the player
    // is looking at.
    EXPECT_EQ(UIManager::GetWindow<SkinRewardView>(), tryOn);
    Click(tryOn, "Node/ShowNode/Btns/NoThanks");
    // The offer need not open within the click itself, so the windows get two frames to bring it
    // up.
    Step(2);
    auto* offer = UIManager::GetWindow<SkinRewardView>();
    ASSERT_NE(offer, nullptr) << "the earned suit was dropped";
    EXPECT_NE(offer, tryOn);
    EXPECT_FALSE(offer->IsTryOn);
    EXPECT_GT(offer->CurrentId, 0);
    // Being offered uses the progress up. In the test above the window closed before the offer,
    // and the 100 stayed.
    EXPECT_EQ(PlayerData::CurrentSkinProgress(), 0);
}

// A window whose arguments do not fit must open with a default and log one line. The text "Win"
// reads like the right value but has the wrong type, and the missing flag of the second window
// falls back to false.
TEST_F(WindowsTest, ArgumentsOfTheWrongTypeOrCountFallBackWithALogLine) {
    logs.Clear();
    PlayerData::SetCurrentLevelIndex(4);
    ASSERT_NE(UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(std::string("Win"))), nullptr);
    EXPECT_EQ(logs.Count("Args: position 0 is not of type"), 1) << logs.Dump();
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 5);  // taken as a win
    auto* choice = UIManager::OpenWindow<ChangeSceneView>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(logs.Count("Args: position 0 is missing"), 1) << logs.Dump();
    EXPECT_FALSE(choice->IsTapInto);
}

// Compares the chosen side with the arrow's pose over 120 frames, then confirms the choice and
// listens for the event that carries it to the level.
TEST_F(WindowsTest, TheSwingingArrowChoosesHeavenLeaningLeftOrUpAndHellLeaningRight) {
    auto* choice = UIManager::OpenWindow<ChangeSceneView>(-1, engine::Args::Of(true));
    engine::Transform* arrow = choice->ArrowAni->transform();
    ASSERT_TRUE(choice->ArrowAni->isPlaying());
    bool sawHeaven = false, sawHell = false;
    for (int frame = 0; frame < 120; ++frame) {
        // The window reads the pose the arrow has when its frame begins.
        const float upX = arrow->up().x;
        Step();
        // up().x is below zero when the arrow leans left and above zero when it leans right.
        // Upright counts as heaven, and the small margin keeps a rounding rest in x from turning
        // an upright arrow into hell.
        const LevelChangeType want = upX <= 1e-6f ? LevelChangeType::Heaven : LevelChangeType::Hell;
        EXPECT_EQ(choice->CurrentLevelChangeType, want) << "frame " << frame << " up.x " << upX;
        const bool heaven = choice->CurrentLevelChangeType == LevelChangeType::Heaven;
        EXPECT_EQ(choice->AngleIconNode->gameObject()->activeSelf(), heaven);
        EXPECT_EQ(choice->DevilIconNode->gameObject()->activeSelf(), !heaven);
        (heaven ? sawHeaven : sawHell) = true;
    }
    // Without this the loop would also pass for an arrow that never crosses the middle.
    EXPECT_TRUE(sawHeaven && sawHell);

    // Sure starts the level in the side the arrow stands on.
    LevelChangeType sent = LevelChangeType::Normal;
    auto* listener = engine::GameObject::Create("Listener");
    // The lambda writes into a local by reference, so the event has to arrive while this test
    // runs. Normal is the start value because it is neither of the two sides: any other value
    // proves that the event came.
    EventListenerManager::RegisterEventListener<LevelChangeType>(listener, ConstantDefine::CHANGE_LEVEL,
                                                                 [&sent](LevelChangeType t) { sent = t; });
    // The click goes to the icon inside the button and must still reach the button.
    Click(choice, "Node/Btns/SureBtn/IconNode");
    EXPECT_TRUE(GameLogic::GameToStart);
    EXPECT_EQ(UIManager::GetWindow<ChangeSceneView>(), nullptr);
    EXPECT_NE(UIManager::GetWindow<GameView>(), nullptr);
    EXPECT_NE(sent, LevelChangeType::Normal);
}

// At a level's end the HUD shows its stage strip and the result window opens over it, the
// win window also over its coin counter: no button may sit under another piece, where that
// piece hides part of it.
TEST_F(WindowsTest, ButtonsAtALevelsEndStayClearOfTheCountersAndTheStrip) {
    using Box = std::array<float, 4>;
    // Gives {left, bottom, right, top} from two opposite corners. The layout is forced first,
    // because no frame has run since the windows opened or nodes were switched on. The node must
    // have a RectTransform.
    auto boxOf = [](engine::Transform* t) {
        engine::Canvas::ForceUpdateCanvases();
        auto c = dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners();
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    // The comparisons are strict, so boxes that only touch do not count: one ending at x = 10 and
    // one starting there stay clear of each other.
    auto overlaps = [](const Box& a, const Box& b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; };
    auto* hud = UIManager::OpenWindow<GameView>();
    ASSERT_NE(hud, nullptr);
    // Both pieces are switched on by hand, since the skip button stays hidden during a level's
    // first seconds and the check needs them shown together.
    hud->LevelGridNode->gameObject()->SetActive(true);
    hud->SkipBtn->gameObject()->SetActive(true);
    const Box strip = boxOf(hud->LevelGridNode.get());
    EXPECT_FALSE(overlaps(boxOf(hud->SkipBtn.get()), strip)) << "the HUD's skip button sits on the stage strip";

    PlayerData::SetCurrentLevelIndex(4);
    auto* win = UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(CopperHearthHelper::LevelEndType::Win));
    auto* counter = UIManager::GetWindow<CoinView>();
    ASSERT_NE(counter, nullptr);
    // Two counters can cover a button: the HUD's own and the one the win window opened. The
    // buttons of both result windows are tested against the pair.
    const Box counters[] = {boxOf(hud->transform()->Find("CoinNode")), boxOf(counter->transform()->Find("CoinNode"))};
    auto* lose = UIManager::OpenWindow<FailedView>();
    for (BaseView* window : {static_cast<BaseView*>(win), static_cast<BaseView*>(lose)}) {
        for (auto* button : window->GetComponentsInChildren<engine::Button>()) {
            for (const Box& counter : counters) {
                EXPECT_FALSE(overlaps(boxOf(button->transform()), counter))
                    << window->gameObject()->name() << "/" << button->gameObject()->name() << " sits under a coin counter";
            }
        }
    }
}

// Clicks the same button with vibration off and then on. The fake's count is cumulative, so 0
// after the first click makes the 1 after the second belong to that click alone.
TEST_F(WindowsTest, ButtonFeedbackTapsOnlyWhileVibrationIsOn) {
    constexpr int kHapticAction = 133;
    auto* lose = UIManager::OpenWindow<FailedView>();
    lose->CloseBtn->gameObject()->GetComponent<ButtonSoundEffect>()->type = ButtonSoundEffect::ButtonType::Shake;
    // The close road reloads the level: a second lose window is opened for the second click.
    PlayerData::SetIsShake(false);
    Click(lose, "Close");
    EXPECT_EQ(fake->CountAction(kHapticAction), 0);
    PlayerData::SetIsShake(true);
    lose = UIManager::OpenWindow<FailedView>();
    // The type set above went away with the first window, so the new window's button gets its own.
    // ALL has to tap as well, not just Shake.
    lose->CloseBtn->gameObject()->GetComponent<ButtonSoundEffect>()->type = ButtonSoundEffect::ButtonType::ALL;
    Click(lose, "Close");
    EXPECT_EQ(fake->CountAction(kHapticAction), 1);
    EXPECT_TRUE(ScenesApiManager::ShowStartView);
}

// Walks along the countdown at 0.5, 3.1, 9.6 and 10.1 s. Seconds are shown rounded up: 9.5 s left
// reads "10" and 0.4 s left reads "1". At the end the window retries level 3 by itself, without
// the start screen.
TEST_F(WindowsTest, LoseCountsDownTenSecondsAndRetries) {
    PlayerData::SetCurrentLevelIndex(3);
    auto* lose = UIManager::OpenWindow<FailedView>();
    engine::Ref<engine::Text> down = lose->DownTxt;
    // The retry button starts at scale 0 and grows in, so clicks on it have to wait until about
    // three seconds have passed.
    EXPECT_EQ(lose->RetryButton->localScale().x, 0.f);
    StepSeconds(0.5f);
    EXPECT_EQ(down->text(), "10");
    StepSeconds(2.6f);
    EXPECT_NEAR(lose->RetryButton->localScale().x, 1.f, 1e-3);
    StepSeconds(6.5f);
    EXPECT_EQ(down->text(), "1");
    StepSeconds(0.5f);
    EXPECT_EQ(UIManager::GetWindow<FailedView>(), nullptr);
    EXPECT_TRUE(LoadedLevel(3)) << logs.Dump();
    EXPECT_FALSE(ScenesApiManager::ShowStartView);
}

TEST_F(WindowsTest, LoseRetryAndSkipRoads) {
    PlayerData::SetCurrentLevelIndex(3);
    auto* lose = UIManager::OpenWindow<FailedView>();
    StepSeconds(3.1f);
    Click(lose, "RetryBtn");
    EXPECT_EQ(UIManager::GetWindow<FailedView>(), nullptr);
    EXPECT_TRUE(LoadedLevel(3)) << logs.Dump();

    VideosGrant(true);
    // Retry closed the first window, so the skip road starts from a new one, with the video's
    // answers set up beforehand.
    lose = UIManager::OpenWindow<FailedView>();
    Click(lose, "SkipBtn");
    EXPECT_EQ(UIManager::GetWindow<FailedView>(), nullptr);
    ASSERT_NE(UIManager::GetWindow<SuccessView>(), nullptr);
    // Skip ends in the win window, and that window's opening moves the level from 3 to 4, as after
    // a played win.
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 4);
}

// Drives the HUD by events alone. Coins are added when they land and not when they are sent, and
// the skip button appears only after several seconds.
TEST_F(WindowsTest, HudMovesTheLoveBarsAndCountsCoinsAsTheyLand) {
    auto* hud = UIManager::OpenWindow<GameView>();
    EventListenerManager::SendEvent(ConstantDefine::REFRESH_LOVE, ControllerType::Player, 59.5f);
    // The event carries an amount of love and not a fraction: 59.5 has to come out as a
    // half-filled bar.
    EXPECT_NEAR(hud->PlayerProgressImage->fillAmount(), 0.5f, 1e-4);
    const int before = hud->CurrentCoinCount;
    EventListenerManager::SendEvent(ConstantDefine::LEVEL_CHANGE_COIN, engine::Vector3{540, 960, 0}, 5);
    // Sent before the first 5 have landed: neither batch may replace the other, so 5 + 5 must
    // arrive as 10.
    EventListenerManager::SendEvent(ConstantDefine::LEVEL_CHANGE_COIN, engine::Vector3{540, 960, 0}, 5);
    Step();
    EXPECT_EQ(hud->CurrentCoinCount, before);
    StepSeconds(0.6f);
    EXPECT_EQ(hud->CurrentCoinCount, before + 10);
    EXPECT_FALSE(hud->SkipBtn->gameObject()->activeSelf());
    StepSeconds(8.f);
    EXPECT_TRUE(hud->SkipBtn->gameObject()->activeSelf());
}

}  // namespace
