// FileHelper's bundle read: kept apart from the file helpers, it needs the bundle format
// and the scene content loader.
#include "base/FileHelper.h"
#include "base/UrlLoader.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"

engine::Routine FileHelper::LoadAssetbundleFromLocal(std::string path, std::string name) {
    UrlLoader loader("file:///" + path + "/" + name);
    while (!loader.Poll()) co_await engine::NextFrame{};
    // An address that fails to load ends the routine here, before its bytes are parsed as a
    // bundle.
    if (!loader.error().empty()) {
        engine::Debug::LogError("LoadAssetbundleFromLocal: " + loader.error() + "\nurl:" + loader.url());
        co_return;
    }
    auto bundle = engine::AssetBundle::LoadFromMemory(loader.bytes());
    loader.Dispose();
    if (!bundle) co_return;
    // The name is copied into a local string because the error line below still uses it after the
    // bundle is unloaded.
    const std::string main = bundle->mainAsset();
    auto prefab = bundle->LoadAsset<engine::Prefab>(main);
    // The template is used after this call, so the unload has to leave loaded assets alive.
    bundle->Unload(false);
    if (!prefab || !engine::Content::InstantiateJson(prefab->root, main)) {
        engine::Debug::LogError("LoadAssetbundleFromLocal: the main asset is not a template: " + path + "/" + name + " " + main);
    }
}
