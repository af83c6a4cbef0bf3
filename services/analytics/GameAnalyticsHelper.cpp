#include "services/analytics/GameAnalyticsHelper.h"

void GameAnalyticsHelper::TrackLevelEvent(int, int, int) {}

void GameAnalyticsHelper::SetGameAnalyticsConfig(const std::string& iosGameKey, const std::string& iosSecretKey,
                                                 const std::string& androidGameKey, const std::string& androidSecretKey) {
    IosGameKey = iosGameKey;
    IosSecretKey = iosSecretKey;
    AndroidGameKey = androidGameKey;
    AndroidSecretKey = androidSecretKey;
}

void GameAnalyticsHelper::Init() {}
