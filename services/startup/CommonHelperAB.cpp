// The A/B part of CommonHelper: an A/B configuration version turned into PlayerData flags.
#include "gamedata/CommonHelper.h"
#include "gamedata/PlayerData.h"

void CommonHelper::SetABTestData(int confversion) {
    if (confversion < 1090 || confversion > 1094) return;
    PlayerData::reward_level = confversion == 1091;
    PlayerData::change_body_normal_level = confversion == 1092;
    PlayerData::change_body_normal_level_win = confversion == 1093;
}
