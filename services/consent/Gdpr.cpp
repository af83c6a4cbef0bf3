#include "services/consent/Gdpr.h"

#include "engine/scene/Scene.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"

#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

bool Gdpr::IsEu() { return PlayerPrefs::GetInt("IsEUName", 0) == 1; }

bool Gdpr::IsUserChoose() { return PlayerPrefs::GetInt("UserChoose", 0) == 1; }

bool Gdpr::ChartBoostHasCD() { return GetChoose("ANALYTICS") && GetChoose("ADVERTISING"); }

bool Gdpr::VHIsOpen() { return GetChoose("ANALYTICS"); }

bool Gdpr::GetChoose(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 0; }

void Gdpr::ShowOnAppLaunch() { engine::SceneManager::LoadScene("GDPR"); }

void Gdpr::GameSettingButtonGoDGPR() { engine::SceneManager::LoadScene("GDPR"); }

void Gdpr::StartGame() {
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(PlayerData::CurrentLevelIndex());
}
