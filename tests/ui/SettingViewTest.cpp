/*
 * Opens the settings window, clicks its controls and checks both what the window shows and what it
 * changed: sound and vibration settings, links, progress and the test group. Settings are put into
 * a known state before the window opens, because it draws its switches from them. Several tests
 * then go past the window, reloading the player's data from storage or stepping frames until a
 * scene has changed.
 */
#include <string>

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/Voice.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/CoinView.h"
#include "ui/views/SettingView.h"

namespace {

class SettingViewTest : public uitest::WindowsTest {
protected:
    static constexpr int kHapticAction = 133;
    // Both pictures are checked, so a switch that shows On and Off together, or neither, fails for
    // either value of on.
    static bool Shows(SettingView* view, const std::string& button, bool on) {
        engine::Transform* t = view->transform()->Find("Buttons/" + button);
        return t->Find("On")->gameObject()->activeSelf() == on && t->Find("Off")->gameObject()->activeSelf() == !on;
    }
};

TEST_F(SettingViewTest, SwitchesTakeEffectAtOnceAndPersist) {
    Voice::SetMusic(true, false);
    Voice::SetVoice(false);
    PlayerData::SetIsShake(false);
    auto* view = UIManager::OpenWindow<SettingView>();
    ASSERT_NE(view, nullptr) << logs.Dump();
    EXPECT_TRUE(Shows(view, "Music", true));
    EXPECT_TRUE(Shows(view, "Voice", false));
    EXPECT_TRUE(Shows(view, "Shake", false));

    Click(view, "Buttons/Music/Click");
    EXPECT_FALSE(Voice::GetMusic());
    EXPECT_TRUE(Shows(view, "Music", false));

    // Sound effects on: the button sound plays once, with the new setting in force.
    Click(view, "Buttons/Voice/Click");
    EXPECT_TRUE(Voice::GetVoice());
    EXPECT_TRUE(Common::IsPlaySoundEffect("Common:button"));
    EXPECT_TRUE(Shows(view, "Voice", true));

    // Vibration on gives one haptic impact; off gives none.
    Click(view, "Buttons/Shake/Click");
    EXPECT_TRUE(PlayerData::IsShake());
    // The count is a running total: 1 after switching on, and still 1 after switching off again.
    EXPECT_EQ(fake->CountAction(kHapticAction), 1);
    Click(view, "Buttons/Shake/Click");
    EXPECT_FALSE(PlayerData::IsShake());
    EXPECT_EQ(fake->CountAction(kHapticAction), 1);
    EXPECT_TRUE(Shows(view, "Shake", false));

    // The choices survive a restart: they are read back from storage.
    PlayerData::IsInit = false;
    // With IsInit cleared, Init reads the stored settings again, so a choice that was kept just in
    // memory would be lost here.
    PlayerData::Init();
    EXPECT_FALSE(Voice::GetMusic());
    EXPECT_TRUE(Voice::GetVoice());
    EXPECT_FALSE(PlayerData::IsShake());
    UIManager::CloseWindow<SettingView>(true);
    // The pointer is taken again because the window it referred to has been closed.
    view = UIManager::OpenWindow<SettingView>();
    EXPECT_TRUE(Shows(view, "Music", false));
    EXPECT_TRUE(Shows(view, "Voice", true));

    // The listener is registered before the click on Close, since that click must both close the
    // window and raise the event.
    bool crossShown = false;
    auto* listener = engine::GameObject::Create("Listener");
    EventListenerManager::RegisterEventListener<>(listener, ConstantDefine::SHOW_CROSS, [&crossShown] { crossShown = true; });
    Click(view, "Frame/Close");
    EXPECT_EQ(UIManager::GetWindow<SettingView>(), nullptr);
    EXPECT_TRUE(crossShown);
}

// The new setting applies to the click that made it: the button sound is already muted.
TEST_F(SettingViewTest, TurningSoundEffectsOffPlaysNothing) {
    Voice::SetVoice(true);
    auto* view = UIManager::OpenWindow<SettingView>();
    Click(view, "Buttons/Voice/Click");
    EXPECT_FALSE(Voice::GetVoice());
    EXPECT_FALSE(Common::IsPlaySoundEffect("Common:button"));
}

TEST_F(SettingViewTest, ConsentButtonOnlyInTheEuRestoreAndDebugHidden) {
    for (bool eu : {false, true}) {
        SCOPED_TRACE(eu ? "EU" : "outside the EU");
        // Written before the window opens, since the consent button is shown or hidden according
        // to it.
        engine::PlayerPrefs::SetInt("IsEUName", eu ? 1 : 0);
        auto* view = UIManager::OpenWindow<SettingView>();
        EXPECT_EQ(view->GDPR_Btn->gameObject()->activeSelf(), eu);
        EXPECT_FALSE(view->Restore_Btn->gameObject()->activeSelf());
        EXPECT_FALSE(view->DebugNode->gameObject()->activeSelf());
        EXPECT_TRUE(view->ShakeBtn->gameObject()->activeSelf());
        if (eu) {
            Click(view, "GDPR_Btn");
            Step(2);
            // Either sign will do: the scene has become active, or the log mentions it.
            EXPECT_TRUE(engine::SceneManager::GetActiveScene().name() == "GDPR" || logs.Contains("GDPR")) << logs.Dump();
        }
        UIManager::CloseWindow<SettingView>(true);
        Step();
    }
}

TEST_F(SettingViewTest, SocialIconsOpenTheirLinks) {
    auto* view = UIManager::OpenWindow<SettingView>();
    // Without at least one icon the loop below would pass without checking anything.
    ASSERT_GT(view->BrioInfoIconGrid->childCount(), 0);
    for (engine::Transform* icon : view->BrioInfoIconGrid->children()) {
        // The icon's name does double duty, as the key for its link and as the last part of the
        // path to click.
        const std::string url = PreloadResourceData::GetUrlByPlatformName(icon->name());
        EXPECT_FALSE(url.empty()) << icon->name() << " has no link";
        Click(view, "BrioInfo/IconGrid/" + icon->name());
        EXPECT_EQ(engine::Application::lastOpenedURL(), url);
    }
}

TEST_F(SettingViewTest, DebugPanelAddsCoinsAndUnlocksWithoutDressing) {
    PlayerData::SetCoinCount(5);
    UIManager::OpenWindow<CoinView>();
    auto* view = UIManager::OpenWindow<SettingView>();
    // The panel is hidden when the window opens, so the test shows it by hand before using its
    // buttons.
    view->DebugNode->gameObject()->SetActive(true);
    Click(view, "Debug/AddCoinBtn");
    // The button adds 10000 to the 5 set above, and the open counter must follow.
    EXPECT_EQ(PlayerData::CoinCount(), 10005);
    EXPECT_EQ(UIManager::GetWindow<CoinView>()->ShownCoins(), 10005);

    const int boy = PlayerData::GetCurrentBoySkinIndex(), girl = PlayerData::GetCurrentGirlSkinIndex();
    Click(view, "Debug/UnlockVideoRewardBtn");
    for (const ClothTemplate* row : ClothTemplate::Lis()) {
        const int id = std::atoi(row->key.c_str());
        // Rows whose GetWay is 0 are passed over: the test makes no claim about them. The row's
        // key is text and is turned into the number that the ownership check takes.
        if (row->GetWay != 0) {
            EXPECT_TRUE(PlayerData::CheckSkinOwn(id)) << "cloth " << id;
        }
    }
    for (const PetTemplate* row : PetTemplate::Lis()) {
        const int id = std::atoi(row->key.c_str());
        if (row->GetWay != 0) {
            EXPECT_TRUE(PlayerData::CheckPetOwn(id)) << "pet " << id;
        }
    }
    // Unlocking must leave the player dressed as before, without a pet.
    EXPECT_EQ(PlayerData::GetCurrentBoySkinIndex(), boy);
    EXPECT_EQ(PlayerData::GetCurrentGirlSkinIndex(), girl);
    EXPECT_EQ(PlayerData::GetCurrentPetIndex(), 0);
}

TEST_F(SettingViewTest, ChoosingAnABGroupErasesProgressSetsTheVersionAndReloadsLevelOne) {
    // Versions 1090 to 1094 map to entries 0 to 4; an empty or unknown version falls to entry 4 as
    // well.
    const struct {
        std::string version;
        int entry;
    } cases[] = {{"1090", 0}, {"1091", 1}, {"1092", 2}, {"1093", 3}, {"1094", 4}, {"", 4}, {"999", 4}};
    for (const auto& c : cases) EXPECT_EQ(SettingView::ABEntryOf(c.version), c.entry) << c.version;

    CopperHearthHelper::remotVer = "1091";
    PlayerData::SetCurrentLevelIndex(9);
    PlayerData::SetCoinCount(300);
    auto* view = UIManager::OpenWindow<SettingView>();
    ASSERT_NE(view->ABTestChooser, nullptr);
    EXPECT_EQ(view->ABTestChooser->value(), 1);
    EXPECT_FALSE(LoadedLevel(9));  // showing the version in force reloads nothing
    // Entry 3 stands for version 1093. Choosing it takes the player from level 9 and 300 coins to
    // level 1 and none, and the two frames let the scene load go through.
    view->ABTestChooser->SetValue(3);
    Step(2);
    EXPECT_EQ(CopperHearthHelper::remotVer, "1093");
    EXPECT_TRUE(PlayerData::change_body_normal_level_win);
    EXPECT_EQ(PlayerData::CurrentLevelIndex(), 1);
    EXPECT_EQ(PlayerData::CoinCount(), 0);
    // Group 1093 plays the body-change scenes.
    const std::string& scene = LevelTemplate::Tem(1)->SceneName_AB;
    EXPECT_TRUE(engine::SceneManager::GetActiveScene().name() == scene || logs.Contains(scene)) << logs.Dump();
}

}  // namespace
