#pragma once
// The partner tracking client. So far only the level-flow entry points the level calls are
// here, each reduced to one log line; the transport and its events come with the tracker.
#include <string>

class CopperHearthHelper {
public:
    // How a level was entered (reported with "levelStart").
    enum class LevelStartType {
        TapToStart = 1,
        Result_Next = 2,
        Result_Restart = 3,
        Reward_Level = 4,
        NoThanksToNext = 5,
        RewardResultToNext = 6,
        FailedToNext = 7,
    };
    // How a level ended; also the argument that opens the win window.
    enum class LevelEndType { Failed = 0, Win = 1, Level_Skip = 2, To_GDPR = 3, Failed_Skip = 4 };
    // Where a skin was obtained.
    enum class GetSkinType { Level_Balloon = 1, Result = 2, Shop_Video = 3, Shop_Coin = 4, Level_TryOn = 5 };

    static void LevelOpen();
    static void LevelStart(int type);
    static void TrackGetSkin(int id, int getType);
};
