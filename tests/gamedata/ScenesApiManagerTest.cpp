// The scene loader, the catalogue's stage map and the reward pickers.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/GameLogic.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;

class ScenesApiManagerTest : public testsupport::EngineTest {
protected:
    // These statics outlive a single test, so each test puts them back to a known state. The base
    // set-up runs first, and PlayerData is initialised after its flags are cleared.
    void SetUp() override {
        EngineTest::SetUp();
        ScenesApiManager::IsInit = false;
        ScenesApiManager::Instance = nullptr;
        ScenesApiManager::InResultLevelIndex = ScenesApiManager::InRewardLevelIndex = -1;
        GameLogic::IsRewardLevel = false;
        PlayerData::change_body_normal_level = PlayerData::change_body_normal_level_win = false;
        PlayerData::Init();
    }
};

TEST_F(ScenesApiManagerTest, InitMakesOnePersistentLoaderAndALevelWithoutARowLoadsNothing) {
    ScenesApiManager::Init();
    // The repeated call must leave the named object and Instance referring to the same component,
    // which the next checks compare by address.
    ScenesApiManager::Init();
    ASSERT_NE(ScenesApiManager::Instance, nullptr);
    EXPECT_EQ(engine::GameObject::Find("__SCENES_API_MANAGER__")->GetComponent<ScenesApiManager>(), ScenesApiManager::Instance);
    EXPECT_EQ(ScenesApiManager::Instance->gameObject()->scene(), &engine::SceneManager::PersistentScene());

    // The level table holds 1 to 240 and ten bonus levels between 2003 and 2048, so 4321 has no
    // row. The loader must log that and leave no load pending.
    ScenesApiManager::Instance->LoadSceneByIndex(4321);
    EXPECT_FALSE(engine::SceneManager::IsLoadPending());
    EXPECT_TRUE(logs.Contains("level 4321 has no LevelTemplate row; nothing is loaded"));
}

// Suit ids the pickers may return, walking the rows from a stored cursor.
TEST_F(ScenesApiManagerTest, TheSuitPickerWalksFromItsCursorAndStoresTheRowItReturns) {
    struct Case {
        bool result;
        bool autoNext;
        int stored;
        int expectedRow;
    };
    const Case cases[] = {
        {true, false, 9, 9},   // the saved row is tried first
        {false, true, 3, 4},   // the row after the saved one
        {false, true, 40, 1},  // a cursor past the table starts again at row 1
    };
    for (const Case& c : cases) {
        // The result window and the level keep separate cursors; the flag that selects the
        // picker's list also selects the key to prepare and read back.
        const std::string& key = c.result ? ConstantDefine::RESULT_REWARD_SKIN_INDEX : ConstantDefine::LEVEL_REWARD_SKIN_INDEX;
        PlayerPrefs::SetInt(key, c.stored);
        const int suit = CommonHelper::GetNoOwnSkin(c.result, c.autoNext);
        EXPECT_NE(suit, -1);
        // What is stored is the row number, not the suit id: a cursor of 3 with autoNext ends at
        // 4.
        EXPECT_EQ(PlayerPrefs::GetInt(key, 1), c.expectedRow) << c.stored;
    }
}

TEST_F(ScenesApiManagerTest, EveryRewardSuitOwnedGivesNoSuitAndKeepsTheCursor) {
    // Owning every cloth of every suit leaves the picker no candidate, whichever row it starts
    // from.
    for (const SuitClothTemplate& suit : SuitClothTemplate::Dic()) {
        // A ClothIds text such as "27,28" is split into "27" and "28", and each part is added as
        // its own skin.
        const auto ids = CommonHelper::ConvertToStringArray(suit.ClothIds);
        for (const auto& id : *ids) PlayerData::AddOwnSkin(std::stoi(id));
    }
    PlayerPrefs::SetInt(ConstantDefine::LEVEL_REWARD_SKIN_INDEX, 5);
    EXPECT_EQ(CommonHelper::GetNoOwnSkin(false, true), -1);
    // A search that finds nothing must not move the cursor, so the 5 stored above is still there.
    EXPECT_EQ(PlayerPrefs::GetInt(ConstantDefine::LEVEL_REWARD_SKIN_INDEX, 1), 5);
}

TEST_F(ScenesApiManagerTest, StagesHoldTheirLevelsInBothLayouts) {
    PreloadResourceData::LoadStageConfigData();
    // The normal layout puts five levels in a stage: stage 2 holds 6 to 10, and 240 / 5 = 48 is
    // the last stage. Level 241 is in no stage and gives -1.
    EXPECT_EQ(PreloadResourceData::GetCurrentStageIndexByLevelIndex(7), 2);
    EXPECT_EQ(PreloadResourceData::GetCurrentStageIndexByLevelIndex(240), 48);
    EXPECT_EQ(PreloadResourceData::GetCurrentStageIndexByLevelIndex(241), -1);
    PlayerData::change_body_normal_level = true;
    // The map is loaded again after the flag changes, now with six levels to a stage: 7 opens
    // stage 2, and 240 / 6 = 40.
    PreloadResourceData::LoadStageConfigData();
    EXPECT_EQ(PreloadResourceData::GetCurrentStageIndexByLevelIndex(7), 2);
    EXPECT_EQ(PreloadResourceData::GetCurrentStageIndexByLevelIndex(240), 40);
    // The count follows the 48 table rows, not the layout. Rows 41 to 48 have no levels in the
    // second layout, so stage 45 exists but is empty.
    EXPECT_EQ(PreloadResourceData::GetStageCount(), 48);
    EXPECT_TRUE(PreloadResourceData::GetStageLevelListByStageIndex(45).empty());
}

TEST_F(ScenesApiManagerTest, TheTrackingLevelNumberOfARewardLevel) {
    ScenesApiManager::InRewardLevelIndex = 12;
    ScenesApiManager::InRewardClearCount = 1;
    GameLogic::IsRewardLevel = true;
    // With the reward index 12 and clear count 1 set above, the reward branch must give 1252.
    EXPECT_EQ(CommonHelper::GetCopperHearthCurrentLevel(), 1252);
    GameLogic::IsRewardLevel = false;
    PlayerData::SetCurrentLevelIndex(5);
    // The reward fields keep their values, so only the cleared flag makes the number come from the
    // current level. Each full clear adds 240, which keeps level 5 of a second round distinct from
    // level 5 of the first.
    EXPECT_EQ(CommonHelper::GetCopperHearthCurrentLevel(), 5 + 240 * PlayerData::LevelClearCount());
}

}  // namespace
