#pragma once
// GameAnalytics level events. So far it keeps its keys and reports nothing.
#include <string>

class GameAnalyticsHelper {
public:
    enum class LevelEventAction { LevelStart = 1, LevelComplete = 2, LevelFail = 3 };
    static void TrackLevelEvent(int userAction, int level, int score);

    static inline std::string IosGameKey, IosSecretKey, AndroidGameKey, AndroidSecretKey;
    static void SetGameAnalyticsConfig(const std::string& iosGameKey, const std::string& iosSecretKey,
                                       const std::string& androidGameKey, const std::string& androidSecretKey);
    static void Init();
};
