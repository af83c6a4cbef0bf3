/*
 * Launches and relaunches the bundle managers of the main app and of the current sub-game, and
 * answers lookups that may concern either. OpenBundleOfAnyPack asks the sub-game manager first and
 * turns to the main one when that yields nothing. Both launches reset IsReady and ErrorCode, stop
 * the routines of an earlier launch and then hand over to Preprocess, so the order of lines inside
 * them matters.
 */
#include <filesystem>

#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/AssetBundleSubGameManager.h"
#include "engine/scene/TypeRegistry.h"
#include "resources/bundles/ResourcesManager.h"
#include "resources/background/LocalGameStateInfo.h"

ENGINE_REGISTER_COMPONENT(AssetBundleManager, engine::Component) {}
ENGINE_REGISTER_COMPONENT(AssetBundleSubGameManager, engine::Component) {}

std::shared_ptr<engine::AssetBundle> OpenBundleOfAnyPack(const std::string& bundle) {
    if (auto* sub = AssetBundleSubGameManager::Instance()) {
        if (auto b = sub->LoadAssetBundle(bundle)) return b;
    }
    if (auto* main = AssetBundleManager::Instance()) return main->LoadAssetBundle(bundle);
    return nullptr;
}

std::shared_ptr<engine::TextAsset> LoadStoreDescriptor(const std::string& name) {
    return ResourcesManager::LoadByRelativePath<engine::TextAsset>(name);
}

// Without a main manager the answer is false; a missing sub-game manager counts as one that lacks
// the asset.
bool ShouldFallbackFromMain(const std::string& mainAsset, const std::string& asset) {
    auto* main = AssetBundleManager::Instance();
    auto* sub = AssetBundleSubGameManager::Instance();
    return main && main->HasAsset(mainAsset) && !(sub && sub->HasAsset(asset));
}

void AssetBundleManager::Launch() {
    IsReady = false;
    IsLaunching = true;
    ErrorCode = emErrorCode::None;
    GamePackName = "mainapp";
    // An earlier Preprocess must not run on beside the new one, and the cache is cleared before
    // the new one starts, so that it does not work on folders about to be deleted.
    StopAllCoroutines();
    ClearErrorCache();
    StartCoroutine(Preprocess(false));
}

bool AssetBundleManager::Relaunch() {
    if (!WaitForLaunch()) return false;
    Launch();
    return true;
}

void AssetBundleManager::ClearErrorCache() {
    auto settings = SettingReader::ScriptableObject();
    if (!settings || !settings->IsClearCache || engine::PlayerPrefs::GetInt(IsCacheClearedKey(), 0) != 0) return;
    std::error_code ec;
    const bool exists = std::filesystem::exists(assetbundle::Common::PATH(), ec);
    engine::Debug::Log(std::string("Delete cached assetbundle: ") + (exists ? "True" : "False"));
    if (exists) std::filesystem::remove_all(assetbundle::Common::PATH(), ec);
    for (const std::string& game : LocalGameStateInfo::Instance().GetGameList()) {
        const std::filesystem::path folder = engine::Application::temporaryCachePath() / game;
        if (std::filesystem::exists(folder, ec)) std::filesystem::remove_all(folder, ec);
    }
    // Stored last, so a run cut short during the deletions repeats them at the next launch.
    engine::PlayerPrefs::SetInt(IsCacheClearedKey(), 1);
}

bool AssetBundleSubGameManager::Relaunch(const std::string& pack, bool isSkipAssetBundle) {
    if (!IsReady) {
        Launch(pack, false);
        return true;
    }
    if (GamePackName == pack || IsFailed()) return false;
    Launch(pack, isSkipAssetBundle);
    return true;
}

void AssetBundleSubGameManager::Launch(const std::string& pack, bool isSkipAssetBundle) {
    GamePackName = assetbundle::Common::Lower(pack);
    engine::AssetBundle::UnloadAllAssetBundles(false);
    for (auto& [name, bundle] : sceneAssetBundleDic) {
        if (bundle) bundle->Unload(false);
    }
    sceneAssetBundleDic.clear();
    IsReady = false;
    ErrorCode = emErrorCode::None;
    // Stops the Preprocess of the previous pack, which could otherwise go on changing the state
    // just reset for the new one.
    StopAllCoroutines();
    StartCoroutine(Preprocess(isSkipAssetBundle));
}

AssetBundleSubGameManager::Bundle AssetBundleSubGameManager::LoadAssetBundle(const std::string& bundle) {
    // Before the first launch there is no pack to look in; the null makes OpenBundleOfAnyPack ask
    // the main manager.
    if (GamePackName.empty()) return nullptr;
    return LoadAssetBundle(bundle, assetbundle::Common::Lower(GamePackName), "");
}
