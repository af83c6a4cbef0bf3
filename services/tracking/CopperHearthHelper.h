#pragma once
// The partner tracking client's level and popup events.
class CopperHearthHelper {
public:
    enum class LevelStartType { TapToStart = 1, Result_Next = 2, Result_Restart = 3, Reward_Level = 4, NoThanksToNext = 5,
                                RewardResultToNext = 6, FailedToNext = 7 };
    enum class LevelEndType { Failed = 0, Win = 1, Level_Skip = 2, To_GDPR = 3, Failed_Skip = 4 };
    enum class PopupType { ProgressSkinPopup = 1, TryOnSkinPopup = 2, TryOnPetPopup = 3, MultiplicityCoinPopup = 4,
                           StartChangeScenePopup = 6 };
    enum class GetSkinType { Level_Balloon = 1, Result = 2, Shop_Video = 3, Shop_Coin = 4, Level_TryOn = 5 };
    enum class PopupAction { StartPopup = 0, ClickVideo = 1, FinishedVideo = 2, ClosePopup = 3 };

    static void LevelOpen();
    static void LevelStart(int type);
    static void LevelEnd(LevelEndType type, float npcValue, float playerValue, int coins, int hitNpc, int hitPlayer, float extendMultiple);
    static void LevelClose();
    static void TrackGetSkin(int id, int getType);
    static void TrackRewardPopup(PopupType type, PopupAction action, int multiple, int id, int choice);
};
