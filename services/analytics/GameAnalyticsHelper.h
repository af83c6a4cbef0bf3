#pragma once
// GameAnalytics level events. Until the SDK wrapper is set up there is no instance, and an
// event is logged and dropped.
class GameAnalyticsHelper {
public:
    enum class LevelEventAction { LevelStart = 1, LevelComplete = 2, LevelFail = 3 };

    static void TrackLevelEvent(int userAction, int level, int score);
};
