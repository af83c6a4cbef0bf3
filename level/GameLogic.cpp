/*
 * Runs one level on shared static state: it resets that state, opens the first window and guards
 * the result. Awake loads the data and clears the blackboard; Start then shows the tap window or,
 * once the fade has gone, offers the mode choice or begins play. Both start methods set
 * GameToStart before sending START_GAME, so listeners already see a started level. CurrentLevelRow
 * supplies the table row behind the speed, the level kind and the result action.
 */
#include "level/GameLogic.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/ScenesApiManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/LevelWindows.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "services/tracking/CopperHearthHelper.h"

ENGINE_REGISTER_COMPONENT(GameLogic, engine::Component) {}

bool GameLogic::IsBodyChangeAB() { return PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win; }

const LevelTemplate* GameLogic::CurrentLevelRow() {
    const int index = PlayerData::CurrentLevelIndex();
    if (const LevelTemplate* row = LevelTemplate::Tem(index)) return row;
    engine::Debug::LogError("GameLogic: level " + std::to_string(index) + " has no LevelTemplate row; level 1 is used");
    // This fallback lookup can also come back null, so the callers here test the row before
    // reading it.
    return LevelTemplate::Tem(1);
}

int GameLogic::CurrentResultAction() {
    const LevelTemplate* row = CurrentLevelRow();
    if (!row) return 0;
    return IsBodyChangeAB() ? row->ResultActionType_92 : row->ResultActionType;
}

bool GameLogic::OpenResultWindow(bool victory) {
    if (ResultWindowOpened) {
        engine::Debug::LogWarning("GameLogic: the result window of this level is already open");
        return false;
    }
    // Set before the window opens, so a second result arriving during the opening is refused too.
    // ClearLevelData lifts the latch for the next level.
    ResultWindowOpened = true;
    if (victory) LevelWindows::OpenSuccessView(CopperHearthHelper::LevelEndType::Win);
    else LevelWindows::OpenFailedView();
    return true;
}

void GameLogic::StartGameByTap() {
    GameToStart = true;
    EventListenerManager::SendEvent(ConstantDefine::START_GAME);
    LevelWindows::OpenGameView();
    GameAnalyticsHelper::TrackLevelEvent(static_cast<int>(GameAnalyticsHelper::LevelEventAction::LevelStart),
                                         PlayerData::CurrentLevelIndex(), 0);
    CopperHearthHelper::LevelOpen();
    CopperHearthHelper::LevelStart(static_cast<int>(CopperHearthHelper::LevelStartType::TapToStart));
}

void GameLogic::ImmediateStartGame() {
    // This path can be taken without the tap window, whose opening also clears the flag, so a
    // result left by the previous level has to be cleared here.
    GameToResult = false;
    GameToStart = true;
    EventListenerManager::SendEvent(ConstantDefine::START_GAME);
    LevelWindows::OpenGameView();
}

void GameLogic::AddCurrentLevelCoinCount(int count) { CurrentLevelAddCoinCount += count; }

void GameLogic::Awake() {
    TryOnSkinId = -1;
    TryOnPetId = -1;
    PreloadResourceData::InitData();
    PlayerData::Init();
    ScenesApiManager::Init();
    // Needs PlayerData::Init to have run, as it looks up the current level's row for MoveSpeed. It
    // also has to come before CheckSpecialLevel: it sets IsSpecialLevel to false, and the check
    // only ever sets it to true.
    ClearLevelData();
    if (IsBodyChangeAB()) CheckSpecialLevel();
}

void GameLogic::ClearLevelData() {
    CurrentLevelAddCoinCount = 0;
    HitNpcMarkCount = 0;
    HitPlayerMarkCount = 0;
    ExtendMultiple = 1;
    CurrentLevelChangeType = LevelChangeType::Normal;
    IsSpecialLevel = false;
    // These belong to one level: a stale extend flag would break the next level's glass
    // marks, a stale lift flag would lower the runner when a mode is chosen there.
    GameToExtend = false;
    ChangeNeedRecover = false;
    ResultWindowOpened = false;
    const LevelTemplate* row = CurrentLevelRow();
    MoveSpeed = row ? row->MoveSpeed : 0.f;
}

void GameLogic::CheckSpecialLevel() {
    const LevelTemplate* row = CurrentLevelRow();
    if (row && row->LevelType == 3) IsSpecialLevel = true;
}

void GameLogic::Start() {
    if (ScenesApiManager::ShowStartView) {
        auto openStart = [] {
            GameToResult = false;
            GameToStart = false;
            LevelWindows::OpenTapView();
        };
        // HideFadeView returns false without running the callback when no fade window is open, so
        // the direct call covers that case and the tap window is requested either way.
        if (!LevelWindows::HideFadeView(openStart)) openStart();
    } else {
        LevelWindows::HideFadeView([] {
            const LevelTemplate* row = CurrentLevelRow();
            const int addition = row ? (IsBodyChangeAB() ? row->IsAdditionLevel_92 : row->IsAdditionLevel) : 0;
            // With an addition value of 1, an ordinary level opens the mode choice and waits,
            // while a reward or special level starts at once; any other value, or a missing row,
            // also starts at once.
            if (addition == 1 && !IsRewardLevel && !IsSpecialLevel) LevelWindows::OpenChangeSceneView(false);
            else ImmediateStartGame();
        });
    }
    StartCoroutine(RewardLevelChange());
    ShowBanner();
}

engine::Routine GameLogic::RewardLevelChange() { co_await engine::WaitForEndOfFrame{}; }

void GameLogic::ShowBanner() {
    if (Common::IsAdsRemoved() || Common::IsAdsReallyVisible()) return;
    engine::Debug::Log("ShowBanner!!!!");
    AdsManager::ShowBanner();
}
