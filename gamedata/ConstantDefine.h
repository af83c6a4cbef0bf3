#pragma once
// Tuning values, preference key names and message-bus names. Everything is fixed from the
// first use of the class; only InterstitialStartLevel and InterstitialCooldown are
// overwritten, once, by the start-up's remote A/B configuration.
#include <string>
#include <vector>

#include "engine/core/Math.h"

class ConstantDefine {
public:
    // Tuning values.
    static inline const int PassLevelCoinCount = 50;
    static inline const int MaxLevelCount = 240;  // levels per loop
    static inline const float NpcCheckRadius = 22.f;
    static inline const float CharacterMoveSpeed = 6.f;
    static inline const float RemoveHeartDistance = 55.f;
    static inline const float ShowGearDistance = 40.f;
    static inline const float PlayerThrowSpeed = 35.f;
    static inline const float NpcThrowSpeed = 28.f;
    static inline const float BallRadius = 0.2f;
    static inline const float OverMoveTargetTime = 3.5f;  // seconds
    static inline const float OverMoveTargetTime_AB = 1.f;  // seconds, before the fixed additions
    static inline const float NpcSideIgnoreCheckZ = 4.4f;
    static inline const float MidSideIgnoreCheckZ = 4.4f;
    static inline const float PlayerSideIgnoreCheckZ = 4.4f;
    static inline const float RiseHeight = 5.f;
    static inline const float OriginalLove = 40.f;
    static inline const float OriginalWeight = 40.f;
    static inline const float MaxLove = 119.f;
    static inline const float MaxWeight = 100.f;
    static inline const float ParabolaMaxY = 2.3f;
    static inline const float ParabolaMinY = 0.95f;
    static inline const float SkipShowTime = 8.f;  // seconds
    static inline const float FailedSkipTime = 10.f;  // seconds
    static inline const float ParabolaLeft = -2.5f;
    static inline const float ParabolaRight = 1.f;
    static inline const float QuaternionY = 0.9f;
    static inline const float QuaternionW = 0.4f;
    static inline const float Sensitivity = 0.15f;
    static inline const float TargetCooldownTime = 0.3f;  // seconds
    static inline const float SkinModelRotSensitivity = 10.f;
    static inline const float FlyTime = 1.f;  // seconds
    static inline const float FlyDistanceZ = 12.f;
    static inline const int DefaultBoySkinIndex = 7;  // cloth id
    static inline const int DefaultGirlSkinIndex = 14;  // cloth id
    static inline const int NpcShowPetLevelIndex = 7;
    static inline const int ShowFirstRateLevel = 2;
    static inline const int ShowNotificationLevel = 5;
    static inline const int MaxSkinCount = 14;
    static inline const float FailedPetMoveWaitTime = 1.7f;  // seconds
    static inline int InterstitialStartLevel = 3;  // remote "min_level_interstitial"
    static inline float InterstitialCooldown = 22.f;  // seconds; remote "interstitial_timer"
    static inline const std::vector<int> GiftRewardSkinIds{};
    static inline const std::vector<int> GiftRewardPetIds{};
    static inline const engine::Color HeavenFogColor{0.43f, 1.f, 1.f, 1.f};
    static inline const engine::Color HellFogColor{1.f, 0.38f, 0.18f, 1.f};

    // Preference keys.
    static inline const std::string OPEN_INTERSTITIAL_FLAG = "OpenInterstitialFlag";
    static inline const std::string CURRENT_LEVEL_INDEX = "CurrentLevelIndex";
    static inline const std::string COIN_COUNT = "CoinCount";
    static inline const std::string LEVEL_CLEAR_COUNT = "LevelClearCount";
    static inline const std::string MAX_UNLOCK_LEVEL = "MaxUnlockLevel";
    static inline const std::string IS_SHAKE = "IsShake";
    static inline const std::string CURRENT_SKIN_PROGRESS = "CurrentSkinProgress";
    static inline const std::string LEVEL_PASS_COUNT = "LevelPassCount";  // the level number follows
    static inline const std::string FIRST_RUN = "First_Run";
    static inline const std::string SKIN_INFO_JSON = "SkinInfoJson";
    static inline const std::string PET_INFO_JSON = "PetInfoJson";
    static inline const std::string RESULT_REWARD_SKIN_INDEX = "ResultRewardSkinIndex";
    static inline const std::string LEVEL_PET_INDEX = "LevelPetIndex";
    static inline const std::string LEVEL_REWARD_SKIN_INDEX = "LevelRewardSkinIndex";
    static inline const std::string GUIDE = "Guide";
    static inline const std::string SHOP_BUNDLE = "ShopBundle";

    // Message-bus names; the argument types each one carries are fixed by its senders.
    static inline const std::string REFRESH_LOVE = "RefreshLove";  // (ControllerType, float)
    static inline const std::string OVER_LOOK_AT = "OverLoolAt";
    static inline const std::string START_GAME = "StartGame";
    static inline const std::string REMOVE_MESSAGE_BOX = "RemoveMessageBox";
    static inline const std::string COIN_ADD = "CoinAdd";  // (int coins, Vector3 start)
    static inline const std::string COIN_REFRESH = "RefreshCoin";
    static inline const std::string CHANGE_SKIN = "ChangeSkin";  // (int cloth id)
    static inline const std::string PREVIEW_SKIN = "PreviewSkin";  // (int cloth id)
    static inline const std::string CHANGE_PET = "ChangePet";  // (int pet id)
    static inline const std::string PREVIEW_PET = "PreviewPet";  // (int pet id)
    static inline const std::string LEVEL_CHANGE_COIN = "Level_Change_Coin";  // (Vector3 position, int coins)
    static inline const std::string GUIDE_NEXT_STEP = "GuideNextStep";  // (int step)
    static inline const std::string CHANGE_LEVEL = "ChangeLevel";  // (LevelChangeType)
    static inline const std::string SHOW_DIALOG = "ShowDialog";  // (Vector3 girl, Vector3 boy, text girl, text boy)
    static inline const std::string SHOW_CROSS = "ShowCross";

    static inline const int MaxInLevelCount = 1;
    // A server of the maker's; nothing connects to it.
    static inline const std::string ServerUrl = "";
};
