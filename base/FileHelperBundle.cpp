// FileHelper's bundle read: kept apart from the file helpers, it needs the bundle format
// and the scene content loader.
#include "base/FileHelper.h"
#include "base/UrlLoader.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"

engine::Routine FileHelper::LoadAssetbundleFromLocal(std::string path, std::string name) {
    UrlLoader loader("file:///" + path + "/" + name);
    while (!loader.Poll()) co_await engine::NextFrame{};
    if (!loader.error().empty()) {
        engine::Debug::LogError("LoadAssetbundleFromLocal: " + loader.error() + "\nurl:" + loader.url());
        co_return;
    }
    auto bundle = engine::AssetBundle::LoadFromMemory(loader.bytes());
    loader.Dispose();
    if (!bundle) co_return;
    const std::string main = bundle->mainAsset();
    auto bytes = bundle->LoadAssetBytes(main);
    bundle->Unload(false);
    engine::Json object;
    try {
        object = bytes ? engine::Json::parse(*bytes) : engine::Json();
    } catch (const std::exception&) {
        object = engine::Json();
    }
    if (!object.is_object() || !engine::Content::InstantiateJson(object, main)) {
        engine::Debug::LogError("LoadAssetbundleFromLocal: the main asset is not a template: " + path + "/" + name + " " + main);
    }
}
