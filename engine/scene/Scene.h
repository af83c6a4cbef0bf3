#pragma once
// Scenes: the active scene holds the level's objects; the persistent scene holds those
// marked to survive scene loads. A load requested during a frame happens at its end.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    int buildIndex() const { return buildIndex_; }
    void SetBuildIndex(int i) { buildIndex_ = i; }
    bool isLoaded() const { return loaded_; }
    void SetLoaded(bool l) { loaded_ = l; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    std::string name_;
    int handle_;
    int buildIndex_ = -1;
    bool loaded_ = false;
};

class SceneManager {
public:
    // Requests a load of the scene file "Scenes/<name>" at the end of this frame.
    static void LoadScene(const std::string& name);
    // The same, with an operation that completes once the scene is in.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    static bool IsLoadPending();
    // The scene names listed by the packaged content, in order ("Scenes/SceneList").
    static std::vector<std::string> BuildScenes();
    static Event<Scene&>& sceneLoaded();
    // Runs the pending load now (the frame loop calls it at the end of a frame).
    static void ProcessPendingLoad();
};

}  // namespace engine
