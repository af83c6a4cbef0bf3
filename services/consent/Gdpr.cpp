#include "services/consent/Gdpr.h"

#include "engine/scene/Scene.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"

void Gdpr::ShowOnAppLaunch() { engine::SceneManager::LoadScene("GDPR"); }

void Gdpr::StartGame() {
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(PlayerData::CurrentLevelIndex());
}
