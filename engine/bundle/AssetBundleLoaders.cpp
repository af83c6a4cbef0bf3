// Typed loads from bundles: each kind's decoder fed from the asset's bytes.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace engine {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for a negative char, which a
// byte of a non-ASCII name can be.
std::string LowerText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The extension of an asset path in lower case, with its dot; images kept as raw bytes
// ("x.png.bytes") count as their image extension.
std::string KindExtension(const std::string& path) {
    std::filesystem::path p(LowerText(path));
    std::string ext = p.extension().string();
    if (ext == ".bytes") {
        // For "x.png.bytes" the stem is "x.png", whose own extension ".png" is the answer.
        // "data.bytes" has no image extension inside, so it keeps ".bytes" and a plain load treats
        // it as text.
        const std::string inner = p.stem().extension().string();
        if (inner == ".png" || inner == ".jpg" || inner == ".jpeg") return inner;
    }
    return ext;
}

// Drops the folders and the last extension only, so "ui/x.png.bytes" is named "x.png".
std::string AssetName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Returns a Texture2D rather than an Asset so that the Sprite loader can wrap the result. Null
// means the failure has already been logged.
std::shared_ptr<Texture2D> DecodeTexture(const std::string& bytes, const std::string& path) {
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(bytes)) {
        Debug::LogError("AssetBundle: " + path + " is not an image");
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Asset> DecodeAudio(const std::string& bytes, const std::string& path) {
    AudioData data;
    std::string error;
    const std::string ext = KindExtension(path);
    // Anything not ending in .ogg is tried as WAV, because an explicit AudioClip load can come
    // with any extension.
    const bool ok = ext == ".ogg" ? AudioClip::DecodeOgg(bytes, data, error) : AudioClip::DecodeWav(bytes, data, error);
    if (!ok) {
        Debug::LogError("AssetBundle: " + path + " is not audio: " + error);
        return nullptr;
    }
    return AudioClip::Create(AssetName(path), std::move(data));
}

std::shared_ptr<Asset> DecodePrefab(const std::string& bytes, const std::string& path) {
    try {
        Json root = Json::parse(bytes);
        // Valid JSON such as an array or a number is refused too. This throw and a parse error end
        // in the same catch, so both are logged and give null.
        if (!root.is_object()) throw std::runtime_error("not a template object");
        auto prefab = std::make_shared<Prefab>();
        prefab->root = std::move(root);
        return prefab;
    } catch (const std::exception& e) {
        Debug::LogError("AssetBundle: " + path + " is not a template: " + e.what());
        return nullptr;
    }
}

// The table is built on first use, so a RegisterLoader call made during static initialisation
// still finds the built-in kinds in place.
std::map<std::type_index, AssetBundle::BytesLoader>& Loaders() {
    static std::map<std::type_index, AssetBundle::BytesLoader> loaders = [] {
        std::map<std::type_index, AssetBundle::BytesLoader> m;
        m.emplace(typeid(TextAsset), [](const std::string& bytes, const std::string&) -> std::shared_ptr<Asset> {
            auto text = std::make_shared<TextAsset>();
            text->text = bytes;
            return text;
        });
        m.emplace(typeid(Texture2D), [](const std::string& bytes, const std::string& path) -> std::shared_ptr<Asset> {
            return DecodeTexture(bytes, path);
        });
        m.emplace(typeid(Sprite), [](const std::string& bytes, const std::string& path) -> std::shared_ptr<Asset> {
            auto texture = DecodeTexture(bytes, path);
            if (!texture) return nullptr;
            // LoadAsset sets name and path on the asset it gets back, which here is the sprite.
            // The texture inside has to get its own before it is wrapped.
            texture->SetName(AssetName(path));
            texture->SetAssetPath(path);
            return Sprite::Create(std::move(texture));
        });
        m.emplace(typeid(AudioClip), DecodeAudio);
        m.emplace(typeid(Prefab), DecodePrefab);
        return m;
    }();
    return loaders;
}

// The kind a plain load gives, by extension.
std::type_index KindOf(const std::string& path) {
    const std::string ext = KindExtension(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return typeid(Texture2D);
    if (ext == ".wav" || ext == ".ogg") return typeid(AudioClip);
    if (ext == ".json" || ext == ".prefab") return typeid(Prefab);
    // Every other extension loads as a TextAsset holding the bytes unchanged.
    return typeid(TextAsset);
}

}  // namespace

// Replaces the loader already held for the type, built-in ones included. Assets that a bundle has
// cached stay as they were loaded.
void AssetBundle::RegisterLoader(std::type_index type, BytesLoader loader) { Loaders().insert_or_assign(type, std::move(loader)); }

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& path, std::type_index type) const {
    // The base type Asset asks for whatever the extension implies. It is resolved before the key
    // is made, so "a.png" loaded plainly and as Texture2D shares one cache entry, while loading it
    // as Sprite makes a second.
    if (type == std::type_index(typeid(Asset))) type = KindOf(path);
    const auto key = std::make_pair(type, path);
    if (auto it = loadedAssets_.find(key); it != loadedAssets_.end()) return it->second;
    auto bytes = LoadAssetBytes(path);
    if (!bytes) return nullptr;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Debug::LogError("AssetBundle: no loader from bundles for the type of " + path);
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    // A registered loader may throw. That counts as a failed load, and since failures are not
    // cached, the next call tries again.
    try {
        asset = loader->second(*bytes, path);
    } catch (const std::exception& e) {
        Debug::LogError("AssetBundle: loading " + path + " failed: " + e.what());
    }
    if (!asset) return nullptr;
    asset->SetAssetPath(path);
    // A name given by the loader is kept; the file name only fills an empty one.
    if (asset->name().empty()) asset->SetName(AssetName(path));
    loadedAssets_.emplace(key, asset);
    return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& path, std::type_index type) const {
    auto request = std::make_shared<AssetBundleRequest>();
    // The posted job holds the bundle alive until it has run. shared_from_this needs the bundle to
    // be owned by a shared_ptr already.
    std::shared_ptr<const AssetBundle> self = shared_from_this();
    Engine::Post([self, path, type, request] {
        // The asset is set before Complete, so the result is in place when the request is marked
        // done. A failed load completes as well, with a null asset.
        request->asset = self->LoadAsset(path, type);
        request->Complete();
    });
    return request;
}

// Matches the file name without folder or extension, ignoring case, so "level1" finds
// "scenes/Level1.scene". Bundles are searched from the end of the list, and a scene whose bytes
// can't be loaded is passed over for the next match.
std::optional<std::string> AssetBundle::FindOpenScene(const std::string& levelName) {
    const std::string wanted = LowerText(levelName);
    const auto open = GetAllLoadedAssetBundles();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        for (const std::string& scene : (*it)->GetAllScenePaths()) {
            if (LowerText(std::filesystem::path(scene).stem().string()) != wanted) continue;
            if (auto bytes = (*it)->LoadAssetBytes(scene)) return bytes;
        }
    }
    return std::nullopt;
}

}  // namespace engine
