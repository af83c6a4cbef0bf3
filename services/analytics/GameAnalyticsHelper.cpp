#include "services/analytics/GameAnalyticsHelper.h"

void GameAnalyticsHelper::TrackLevelEvent(int, int, int) {}
