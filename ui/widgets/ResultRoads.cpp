/*
 * Gathers the steps the result windows have in common, as static functions that keep no state of
 * their own. Scores come from the runner objects in the scene and counters from GameLogic, while
 * the level to load is PlayerData's current index. A caller that wants another level must
 * therefore change that index before asking for a load. ReportLevelEnd reads the live runners, so
 * it belongs before the load that replaces the scene.
 */
#include "ui/widgets/ResultRoads.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "level/character/CharacterBaseController.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/GameAnalyticsHelper.h"

float ResultRoads::RunnerValue(const char* objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    auto* runner = go ? go->GetComponent<CharacterBaseController>() : nullptr;
    return runner ? runner->GetWeight() : 0.f;
}

void ResultRoads::ReportLevelEnd(CopperHearthHelper::LevelEndType endType) {
    // The Npc value goes before the Player value; both are floats, so swapping them would still
    // compile.
    CopperHearthHelper::LevelEnd(static_cast<int>(endType), RunnerValue("Npc"), RunnerValue("Player"), GameLogic::CurrentLevelAddCoinCount,
                                 GameLogic::HitNpcMarkCount, GameLogic::HitPlayerMarkCount, GameLogic::ExtendMultiple);
}

void ResultRoads::TrackPopup(CopperHearthHelper::PopupType type, CopperHearthHelper::PopupAction action, float multiple, int id,
                             int choice) {
    CopperHearthHelper::TrackRewardPopup(static_cast<int>(type), static_cast<int>(action), multiple, id, choice);
}

void ResultRoads::LoadCurrentLevel(bool showStartView) {
    // Set before the load is asked for, so the flag is already right whenever the scene reads it.
    ScenesApiManager::ShowStartView = showStartView;
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(PlayerData::CurrentLevelIndex());
}

void ResultRoads::StartCurrentLevel(CopperHearthHelper::LevelStartType startType) {
    LoadCurrentLevel(false);
    GameAnalyticsHelper::TrackLevelEvent(static_cast<int>(GameAnalyticsHelper::LevelEventAction::LevelStart),
                                         PlayerData::CurrentLevelIndex(), 0);
    CopperHearthHelper::LevelOpen();
    CopperHearthHelper::LevelStart(static_cast<int>(startType));
}

void ResultRoads::ShowResultInterstitial(int levelIndex, bool failed) {
    const auto placement = failed ? AdsManager::EInterstitialType::FailedView : AdsManager::EInterstitialType::SucceeView;
    auto start = [] { engine::Time::SetTimeScale(0); };
    auto close = [] { engine::Time::SetTimeScale(1); };
    // With a start level of 5 and the flag unset, a result on level 4 asks for nothing. Level 5
    // asks and sets the flag, after which even a replay of level 2 asks.
    if (PlayerData::OpenInterstitialFlag() == 1) {
        AdsManager::ShowInterstitial(placement, start, close);
    } else if (levelIndex >= ConstantDefine::InterstitialStartLevel) {
        AdsManager::ShowInterstitial(placement, start, close);
        PlayerData::SetOpenInterstitialFlag(1);
    }
}
