#pragma once
// The level sequence: rows "1" to "240" (the numbered levels), then the ten bonus levels
// "2003" ... "2048". Readers take the `_AB` / `_92` twin of a column while a body-change
// A/B flag of PlayerData is set.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class LevelTemplate : public TemplateTable<LevelTemplate> {
public:
    std::string key;
    std::string SceneName;
    std::string SceneName_AB;
    int LevelType = 0;  // 3 special level, 1 ordinary
    int IsAdditionLevel = 0;  // 1: offer the heaven/hell choice first
    int IsAdditionLevel_92 = 0;
    int IsAdditionLevel_71 = 0;  // non-zero: key of the bonus level offered after a win
    int SkinProgressFactor = 0;  // percent toward the next reward suit
    int SkinProgressFactor_92 = 0;
    int PopBundle = 0;
    float MoveSpeed = 0.f;
    int ResultActionType = 0;  // 1 to 6
    int ResultActionType_92 = 0;

private:
    friend class TemplateTable<LevelTemplate>;
    static void BuildRows(std::vector<LevelTemplate>& rows);
};
