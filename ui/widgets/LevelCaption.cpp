/*
 * Works out the level caption from the player's current level and writes it to the texts it is
 * given. Show gets the action type from CurrentActionType and turns it into words with
 * ActionCaption; Find only collects nodes by path.
 */
#include "ui/widgets/LevelCaption.h"

#include "engine/ui/Text.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/LevelTemplate.h"
#include "ui/widgets/UiNodes.h"

// The spaces are part of the returned text.
std::string LevelCaption::ActionCaption(int resultActionType) {
    switch (resultActionType) {
        case 1: return " 遇 ";
        case 2: return "约 ";
        case 3: return "  订婚  ";
        case 4: return " 结婚 ";
        case 5: return "度蜜月";
        case 6: return " 作 ";
        default: return "";
    }
}

int LevelCaption::CurrentActionType() {
    const LevelTemplate* row = LevelTemplate::Tem(PlayerData::CurrentLevelIndex());
    // A missing row gives 0, for which ActionCaption returns an empty caption.
    if (!row) return 0;
    const bool ab = PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win;
    return ab ? row->ResultActionType_92 : row->ResultActionType;
}

// Either text may be null and is then skipped. At level index 12 the first reads "关卡12".
void LevelCaption::Show(engine::Text* levelTxt, engine::Text* levelInfo) {
    if (levelTxt) {
        levelTxt->SetText("关卡" + std::to_string(PlayerData::CurrentLevelIndex()));
        levelTxt->SetFontSize(50);
        levelTxt->SetResizeTextMaxSize(50);
    }
    if (levelInfo) levelInfo->SetText(ActionCaption(CurrentActionType()));
}

// The paths must match the window's layout below LevelNode.
LevelCaption::Nodes LevelCaption::Find(engine::Transform* t) {
    Nodes n;
    n.levelNode = uinodes::Node(t, "LevelNode");
    n.levelTxt = uinodes::Get<engine::Text>(t, "LevelNode/Text");
    n.levelInfo = uinodes::Get<engine::Text>(t, "LevelNode/Text/Info");
    n.gridNode = uinodes::Node(t, "LevelNode/LevelGridNode");
    n.grid = uinodes::Node(t, "LevelNode/LevelGridNode/LevelGrid");
    n.leftIcon = uinodes::Get<engine::Image>(t, "LevelNode/LevelGridNode/LeftIcon");
    n.rightIcon = uinodes::Get<engine::Image>(t, "LevelNode/LevelGridNode/RightIcon");
    return n;
}
