#include "services/tracking/CopperHearthHelper.h"

void CopperHearthHelper::LevelOpen() {}
void CopperHearthHelper::LevelStart(int) {}
void CopperHearthHelper::LevelEnd(LevelEndType, float, float, int, int, int, float) {}
void CopperHearthHelper::LevelClose() {}
void CopperHearthHelper::TrackGetSkin(int, int) {}
void CopperHearthHelper::TrackRewardPopup(PopupType, PopupAction, int, int, int) {}
