#include "services/analytics/GameAnalyticsHelper.h"

#include "engine/core/Log.h"

void GameAnalyticsHelper::TrackLevelEvent(int, int, int) {
    engine::Debug::LogError("GameAnaltyics Not Initialized When Track Level Event.");
}
