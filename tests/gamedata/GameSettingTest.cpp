/*
 * Checks that GameSetting returns the caller's default for a missing key and that string, int and
 * float writes survive without a separate save.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "gamedata/GameSetting.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::PlayerPrefs;

class GameSettingTest : public testsupport::EngineTest {};

TEST_F(GameSettingTest, WritesSaveAtOnceAndReadsFallBackToDefaults) {
    EXPECT_EQ(GameSetting::GetConfig("GameSetting_voice", "1"), "1");
    EXPECT_EQ(GameSetting::GetConfig_Int("Count", 4), 4);
    EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("Speed", 1.5f), 1.5f);

    GameSetting::SetConfig("GameSetting_voice", "0");
    GameSetting::SetConfig("Count", 9);
    GameSetting::SetConfig("Speed", 2.25f);
    const auto file = PlayerPrefs::FilePath();
    // Unsaved changes are dropped here, so the reads after reopening see just what SetConfig put
    // on disk.
    PlayerPrefs::CloseWithoutSaving();
    PlayerPrefs::Open(file);

    EXPECT_EQ(GameSetting::GetConfig("GameSetting_voice", "1"), "0");
    EXPECT_EQ(GameSetting::GetConfig_Int("Count", 4), 9);
    EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("Speed", 1.5f), 2.25f);
}

}  // namespace
