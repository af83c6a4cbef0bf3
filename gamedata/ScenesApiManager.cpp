/*
 * Creates one persistent component and sends scene changes through it: a level number or a fetched
 * scene name ends in LoadScene. Awake publishes the component as Instance, which the instance
 * methods are reached through, and OnDestroy withdraws it.
 */
#include "gamedata/ScenesApiManager.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/Scene.h"
#include "engine/app/Application.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/LevelTemplate.h"
#include "level/GameLogic.h"
#include "level/LevelWindows.h"

ENGINE_REGISTER_COMPONENT(ScenesApiManager, engine::Component) {}

void ScenesApiManager::Init() {
    if (IsInit) return;
    // A loader that has already registered itself is reused.
    if (!Instance) engine::GameObject::Create("__SCENES_API_MANAGER__")->AddComponent<ScenesApiManager>();
    IsInit = true;
}

void ScenesApiManager::ResetInResultData() {
    // Only the InResult pair is cleared; the InReward pair keeps its values.
    InResultLevelIndex = -1;
    InResultClearCount = -1;
}

void ScenesApiManager::Awake() {
    if (Instance) return;  // a second loader does nothing
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ScenesApiManager::OnDestroy() {
    // Destroying a second loader must not clear the pointer to the registered one.
    if (Instance == this) Instance = nullptr;
}

void ScenesApiManager::LoadScene(const std::string& name, bool needFade) {
    // Closing comes first, since a fade opened earlier would be closed with the other windows.
    LevelWindows::CloseAllWindows(true);
    if (needFade) LevelWindows::OpenFadeView();
    engine::SceneManager::LoadScene(name);
}

void ScenesApiManager::LoadSceneByIndex(int index) {
    const LevelTemplate* row = LevelTemplate::Tem(index);
    if (!row) {
        engine::Debug::LogError("ScenesApiManager: level " + std::to_string(index) + " has no LevelTemplate row; nothing is loaded");
        return;
    }
    LoadScene(GameLogic::IsBodyChangeAB() ? row->SceneName_AB : row->SceneName, true);
}

// The name is taken by value because the routine outlives the call that started it.
engine::Routine ScenesApiManager::LoadSceneByAssets(std::string name) {
    // This engine loads scenes from the packaged resources only: the bytes are fetched (so a
    // missing file is reported) and the scene of that name is then loaded as usual.
    auto request = engine::WebRequest::Get("file://" + engine::Application::streamingAssetsPath().string() + "/scenes/" + name);
    request->Send();
    co_await engine::WaitUntil{[request] { return request->isDone(); }};
    if (!request->error().empty()) {
        engine::Debug::LogError("ScenesApiManager: scene " + name + " could not be read: " + request->error());
        co_return;
    }
    LoadScene(name, true);
}
