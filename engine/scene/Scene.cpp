/*
 * Keeps the scene requests and carries out the switch from one scene to the next. LoadScene and
 * LoadSceneAsync only record a name in the world state; ProcessPendingLoad later checks that the
 * scene exists, destroys the old scene's roots, loads the new objects, raises sceneLoaded and
 * completes the waiting operations, in that order.
 */
#include "engine/scene/Scene.h"

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/detail/WorldState.h"
#include "engine/storage/Resources.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    // Walks the whole object list on each call, so the cost follows the size of the world and not
    // of this scene.
    for (GameObject* go : GameObject::AllObjects()) {
        if (go->scene() == this && !go->transform()->parent()) out.push_back(go);
    }
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    auto& w = World::State();
    // One slot only: a second request before the load is processed replaces the first name.
    // Operations from both stay queued and complete together.
    w.pendingSceneLoad = name;
    w.hasPendingSceneLoad = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    LoadScene(name);
    auto op = std::make_shared<AsyncOperation>();
    World::State().pendingLoadOps.push_back(op);
    return op;
}

Scene& SceneManager::GetActiveScene() { return *World::State().activeScene; }
Scene& SceneManager::PersistentScene() { return *World::State().persistentScene; }
bool SceneManager::IsLoadPending() { return World::State().hasPendingSceneLoad; }
Event<Scene&>& SceneManager::sceneLoaded() { return World::State().sceneLoaded; }

std::vector<std::string> SceneManager::BuildScenes() {
    std::vector<std::string> out;
    auto text = Resources::LoadText("Scenes/SceneList");
    if (!text) return out;
    try {
        Json j = Json::parse(*text);
        // Names read before a bad entry stay in the result, so after an error the list may be
        // partial.
        for (auto& s : j.at("scenes")) out.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Scenes/SceneList: ") + e.what());
    }
    return out;
}

void SceneManager::ProcessPendingLoad() {
    auto& w = World::State();
    if (!w.hasPendingSceneLoad) return;
    std::string name = w.pendingSceneLoad;
    // The request is taken out of the world state before any work, so a load asked for by a
    // teardown hook or a sceneLoaded listener is kept for the next call.
    w.hasPendingSceneLoad = false;
    w.pendingSceneLoad.clear();
    auto ops = std::move(w.pendingLoadOps);
    w.pendingLoadOps.clear();

    // A scene of an open bundle comes before the packaged one of the same name.
    if (!AssetBundle::FindOpenScene(name) && !Resources::Resolve("Scenes/" + name, {".json"})) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: no such scene in the packaged content");
        // Completed on failure too, so a routine awaiting the load does not wait forever; isDone
        // alone does not mean the scene was loaded.
        for (auto& op : ops) op->Complete();
        return;
    }

    w.scenes.push_back(std::make_unique<Scene>(name, ++w.lastSceneHandle));
    Scene* scene = w.scenes.back().get();
    auto list = BuildScenes();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The build index is the position in the list: with Menu and Level listed, Level gets 1. A
        // name not listed sets none.
        if (list[i] == name) scene->SetBuildIndex(static_cast<int>(i));
    }
    // Every object that is not persistent goes with the old scene. Objects the teardown
    // hooks make belong to the scene being loaded (unless a hook puts them under an old
    // object that has yet to go, and then they go with it).
    w.loadingScene = scene;
    Scene* old = w.activeScene;
    // Held as Refs because destroying one root can run code that destroys another; those then read
    // null and are skipped.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : old->GetRootGameObjects()) roots.emplace_back(root);
    for (auto& r : roots) {
        if (GameObject* go = r.get()) detail::WorldOps::DestroyNow(go);
    }
    old->SetLoaded(false);
    w.activeScene = scene;
    Content::LoadSceneObjects(name);
    w.loadingScene = nullptr;
    scene->SetLoaded(true);
    // Listeners run after the new scene is active and marked loaded, but before the operations
    // read as done.
    w.sceneLoaded.Invoke(*scene);
    for (auto& op : ops) op->Complete();
}

}  // namespace engine
