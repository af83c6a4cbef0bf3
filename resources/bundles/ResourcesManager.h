#pragma once
// Loads an asset by its project path: through the bundle managers first, then from the
// packaged resources, as the load pattern says. Main thread.
#include <memory>
#include <string>

#include "engine/storage/Resources.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/AssetBundleSubGameManager.h"
#include "resources/bundles/LoadPattern.h"

class ResourcesManager {
public:
    static inline std::shared_ptr<ILoadPattern> LoadPattern = std::make_shared<DefaultLoadPattern>();
    static inline const std::string RESOURCES_LOCAL_DIRECTORY = "Assets/Resources/";
    static inline const std::string GAME_FOLDER = "";
    static inline const std::string SUBGAME_RESOURCES_DIRECTORY = "Assets/Game/" + GAME_FOLDER + "/";
    static inline const std::string MAINGAME_RESOURCES_DIRECTORY = "Assets/MainApp/";

    template <class T>
    static std::shared_ptr<T> Load(const std::string& asset, bool isMainApp) {
        if (auto editor = LoadInEditor<T>(asset)) return editor;
        const LoadPatternEnum pattern = LoadPattern ? LoadPattern->ResourcesLoadPatternEnum() : LoadPatternEnum::All;
        if (pattern == LoadPatternEnum::AssetBundle || pattern == LoadPatternEnum::All) {
            const bool main = isMainApp || asset.find(MAINGAME_RESOURCES_DIRECTORY) != std::string::npos;
            std::shared_ptr<T> found;
            if (main) {
                if (auto* m = AssetBundleManager::Instance()) found = m->LoadAsset<T>(asset);
            } else if (auto* s = AssetBundleSubGameManager::Instance()) {
                found = s->LoadAsset<T>(asset);
            }
            if (found) return found;
            const std::string mainAsset = ReplaceAll(asset, SUBGAME_RESOURCES_DIRECTORY, MAINGAME_RESOURCES_DIRECTORY);
            if (ShouldFallbackFromMain(mainAsset, asset)) {
                if (auto* m = AssetBundleManager::Instance()) {
                    if (auto fromMain = m->LoadAsset<T>(mainAsset)) return fromMain;
                }
            }
        }
        if (pattern == LoadPatternEnum::Original || pattern == LoadPatternEnum::All) return LoadResources<T>(asset);
        return nullptr;
    }

    template <class T>
    static std::shared_ptr<T> LoadByRelativePath(const std::string& name) {
        return Load<T>(SUBGAME_RESOURCES_DIRECTORY + name, false);
    }

    // The sub-game manager's try-load: the asset when one of its bundles opens at once,
    // else null after starting their background fetch. Never the packaged resources.
    template <class T>
    static std::shared_ptr<T> TryLoadByRelativePath(const std::string& name, bool isClearExistedTasks) {
        auto* s = AssetBundleSubGameManager::Instance();
        return s ? s->TryLoadAsset<T>(SUBGAME_RESOURCES_DIRECTORY + name, isClearExistedTasks) : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> LoadResources(const std::string& asset) {
        return engine::Resources::Load<T>(ResourcePathOf(asset));
    }

    // The editor's direct project access; nothing in the app.
    template <class T>
    static std::shared_ptr<T> LoadInEditor(const std::string& /*asset*/) {
        return nullptr;
    }

    // The packaged-resource path of a project path: extension cut, backslashes turned,
    // the part after the last "Assets/Resources/".
    static std::string ResourcePathOf(const std::string& asset);
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
};
