/*
 * Builds 48 stage rows by arithmetic, with five levels per stage, or six in the A/B column, which
 * uses up levels 1 to 240 after 40 stages.
 */
#include "gamedata/tables/StageTemplate.h"

namespace {

std::string JoinRange(int first, int last) {
    std::string text;
    for (int n = first; n <= last; ++n) {
        if (!text.empty()) text += ",";
        text += std::to_string(n);
    }
    return text;
}

std::string IconName(int number) {
    return std::string(number < 10 ? "gktp0" : "gktp") + std::to_string(number);
}

}  // namespace

void StageTemplate::BuildRows(std::vector<StageTemplate>& rows) {
    rows.reserve(48);
    for (int s = 1; s <= 48; ++s) {
        StageTemplate row;
        row.key = std::to_string(s);
        row.Levels = JoinRange(5 * s - 4, 5 * s);
        row.Levels_AB = s <= 40 ? JoinRange(6 * s - 5, 6 * s) : std::string();
        // Icon 1 appears once: stages 11 to 19 show 2 to 10, and stage 20 starts at 2 again.
        row.Icon = IconName(s <= 10 ? s : 2 + ((s - 11) % 9));
        row.Icon_92 = s <= 40 ? IconName(((s - 1) % 10) + 1) : std::string();
        rows.push_back(std::move(row));
    }
}
