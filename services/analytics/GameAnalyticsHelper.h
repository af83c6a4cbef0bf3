#pragma once
// GameAnalytics level events.
class GameAnalyticsHelper {
public:
    enum class LevelEventAction { LevelStart = 1, LevelComplete = 2, LevelFail = 3 };
    static void TrackLevelEvent(int userAction, int level, int score);
};
