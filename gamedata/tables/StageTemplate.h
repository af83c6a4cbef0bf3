#pragma once
// The 48 stages that group levels on the start screen's stage strip. `Levels_AB` and
// `Icon_92` are read while a body-change A/B flag is set; both are empty for stages 41-48.
#include <string>
#include <vector>

#include "gamedata/tables/TemplateTable.h"

class StageTemplate : public TemplateTable<StageTemplate> {
public:
    std::string key;
    std::string Levels;  // level numbers joined by ","
    std::string Levels_AB;
    std::string Icon;  // sprite name
    std::string Icon_92;

private:
    friend class TemplateTable<StageTemplate>;
    static void BuildRows(std::vector<StageTemplate>& rows);
};
