#pragma once
// Loader of a packaged settings asset: READER_T names the resources, ASSET_T is the asset
// (a registered record deriving from engine::Asset). The first access loads the sub-game
// asset, or else the app's; every access then lays the streaming asset "settingasset.json"
// over it (parsed once, again only when the file changes). Main thread.
#include <filesystem>
#include <memory>
#include <string>

#include "base/FileHelper.h"
#include "base/JsonOverlay.h"
#include "base/Singleton.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

template <class READER_T, class ASSET_T>
class IScriptableObjectReader {
public:
    virtual ~IScriptableObjectReader() = default;
    virtual std::string ScriptableObjectAssetNameInResources() = 0;
    virtual std::string SubGameScriptableObjectAssetNameInResources() = 0;

    static constexpr const char* kOverlayFile = "settingasset.json";

    // The held asset with the overlay applied; null (and an error line) while neither
    // resource is packaged. Callers write its fields directly.
    static std::shared_ptr<ASSET_T> ScriptableObject() {
        READER_T& reader = Reader();
        if (!s_asset) {
            RegisterLoader();
            s_asset = engine::Resources::Load<ASSET_T>(reader.SubGameScriptableObjectAssetNameInResources());
        }
        if (!s_asset) {
            const std::string name = reader.ScriptableObjectAssetNameInResources();
            s_asset = engine::Resources::Load<ASSET_T>(name);
            if (!s_asset) engine::Debug::LogError("Resources 资源目录中无法找到 配置文件 -> " + name);
        }
        if (s_asset) {
            const engine::Json& members = s_overlay.Members(FileHelper::StreamingAssetsPath(kOverlayFile));
            if (!members.is_null()) JsonOverlay::Apply(members, s_asset.get(), typeid(ASSET_T));
        }
        return s_asset;
    }

    static const JsonOverlay& Overlay() { return s_overlay; }

protected:
    static READER_T& Reader() {
        if (!s_reader) {
            static const bool entered = [] {
                SingletonRegistry::Enter([] {
                    s_reader.reset();
                    s_asset.reset();
                    s_overlay = JsonOverlay{};
                });
                return true;
            }();
            (void)entered;
            s_reader = std::make_unique<READER_T>();
        }
        return *s_reader;
    }

    static inline std::unique_ptr<READER_T> s_reader;
    static inline std::shared_ptr<ASSET_T> s_asset;

private:
    static void RegisterLoader() {
        static const bool registered = [] {
            engine::Resources::RegisterLoader<ASSET_T>(
                {".json"}, [](const std::filesystem::path& file, const std::string& resourcePath) -> std::shared_ptr<ASSET_T> {
                    auto asset = std::make_shared<ASSET_T>();
                    if (!JsonOverlay::LoadDataAsset(file, asset.get(), typeid(ASSET_T))) return nullptr;
                    asset->SetAssetPath(resourcePath);
                    return asset;
                });
            return true;
        }();
        (void)registered;
    }

    static inline JsonOverlay s_overlay;
};
