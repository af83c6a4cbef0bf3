#include "gamedata/ScenesApiManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/LevelTemplate.h"
#include "ui/UIManager.h"
#include "ui/views/FadeView.h"

void ScenesApiManager::Init() {
    if (IsInit && Instance) return;
    IsInit = true;
    auto* go = engine::GameObject::Create("__SCENES_API_MANAGER__");
    engine::GameObject::DontDestroyOnLoad(go);
    go->AddComponent<ScenesApiManager>();
}

void ScenesApiManager::ResetInResultData() {
    InResultLevelIndex = -1;
    InResultClearCount = -1;
    InRewardLevelIndex = -1;
    InRewardClearCount = -1;
}

void ScenesApiManager::Awake() { Instance = this; }

void ScenesApiManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ScenesApiManager::LoadScene(const std::string& name, bool needFade) {
    UIManager::CloseAllWindows(true);
    if (needFade) UIManager::OpenWindow<FadeView>();
    engine::SceneManager::LoadScene(name);
}

void ScenesApiManager::LoadSceneByIndex(int index) {
    const LevelTemplate* row = LevelTemplate::Tem(index);
    if (!row) {
        engine::Debug::LogError("ScenesApiManager: no level " + std::to_string(index));
        return;
    }
    const bool ab = PlayerData::change_body_normal_level || PlayerData::change_body_normal_level_win;
    LoadScene(ab && !row->SceneName_AB.empty() ? row->SceneName_AB : row->SceneName, true);
}

ENGINE_REGISTER_COMPONENT(ScenesApiManager, engine::Component) {}
