#pragma once
// A resource bundle: named assets (by project path), the scenes it carries and the names of
// the bundles it depends on, in one file.
//
// File layout (little-endian):
//   "MVAB"            4 bytes magic
//   format version    uint32 (1)
//   header length     uint32
//   header            JSON: {"name": text, "dependencies": [text], "scenes": [text],
//                            "assets": [{"path": text, "offset": int, "size": int}]}
//   data              the assets' bytes; offsets count from the start of the data
//
// A bundle opened from a file reads its header only and each asset on demand; one opened
// from bytes keeps them. Opened bundles are listed until unloaded; a handle kept after the
// unload stays valid and answers nothing. Main thread only.
//
// Typed loads hand an asset's bytes to the engine's decoder for its kind: text assets (any
// file), textures and sprites (".png", ".jpg", ".jpeg", and images kept as ".bytes"), audio
// clips (".wav", ".ogg") and templates (".json", ".prefab"). A loaded asset is kept by the
// bundle, so loading it again gives the same object; it outlives the bundle's unload.
// Scenes are scene files ({"objects": [...]}) listed by the bundle; the scene loader finds
// them in open bundles by level name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/storage/Resources.h"

namespace engine {

class AssetBundle;

// An asset loaded from a bundle on a later frame; asset is null when the load failed.
class AssetBundleRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Entry {
        std::string path;
        std::string bytes;
    };

    // Null (with a logged error) when the file is missing or not a bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& file);
    // crc: CRC-32 of the bytes, 0 for no check; a mismatch gives null.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::uint32_t crc = 0);
    // The bundle file's bytes (what the pack tool writes).
    static std::string Build(const std::string& name, const std::vector<std::string>& dependencies,
                             const std::vector<Entry>& assets, const std::vector<std::string>& scenes);
    static std::uint32_t Crc32(const std::string& bytes);

    // Open bundles, in opening order.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::vector<std::string>& dependencies() const { return dependencies_; }
    bool isLoaded() const { return loaded_; }
    bool isStreamedSceneAssetBundle() const { return !scenes_.empty(); }

    std::vector<std::string> GetAllAssetNames() const;
    // The bundle's main asset: the first it lists; empty when it holds none.
    std::string mainAsset() const { return assetOrder_.empty() ? std::string() : assetOrder_.front(); }
    const std::vector<std::string>& GetAllScenePaths() const { return scenes_; }
    bool Contains(const std::string& path) const;
    // The asset's bytes; none when absent or unloaded.
    std::optional<std::string> LoadAssetBytes(const std::string& path) const;
    // The asset as a text asset named after its file name without extension.
    std::shared_ptr<TextAsset> LoadTextAsset(const std::string& path) const;

    // (asset bytes, asset path) -> the asset, or null after one logged line.
    using BytesLoader = std::function<std::shared_ptr<Asset>(const std::string& bytes, const std::string& path)>;
    // Replaces the decoder of a kind (the built-in ones are listed above).
    static void RegisterLoader(std::type_index type, BytesLoader loader);
    // The asset decoded as type; null when absent, unloaded, or not of that kind. Asset
    // itself as the type means the kind its extension names.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index type) const;
    std::shared_ptr<Asset> LoadAsset(const std::string& path) const { return LoadAsset(path, typeid(Asset)); }
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(LoadAsset(path, typeid(T)));
    }
    // The same load, finished at the start of the next frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& path, std::type_index type) const;

    // The scene file of a level name in the open bundles (the last opened first), matched
    // against the file names of their scene paths without extension, ignoring letter case.
    static std::optional<std::string> FindOpenScene(const std::string& levelName);
    // Closes the bundle and drops it from the open list. Assets already loaded stay.
    void Unload(bool unloadAllObjects);

private:
    static std::shared_ptr<AssetBundle> Parse(const std::string& head, std::string memory, std::string file);

    struct Slot {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    std::string name_;
    std::vector<std::string> dependencies_;
    std::vector<std::string> scenes_;
    std::map<std::string, Slot> assets_;
    std::vector<std::string> assetOrder_;
    std::uint64_t dataStart_ = 0;
    std::string memory_;  // the whole bundle when opened from bytes
    std::string file_;    // the bundle file when opened from a file
    bool loaded_ = true;
    mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> loadedAssets_;
};

// The pack's bundle list, the dependencies between its bundles and each bundle's 128-bit
// content hash (32 hex digits), kept as the text asset "AssetBundleManifest" of the pack's
// main bundle: {"bundles": {name: {"dependencies": [direct deps], "hash": text}}}.
class AssetBundleManifest {
public:
    struct Record {
        std::string name;
        std::vector<std::string> dependencies;
        std::string hash;
    };

    static std::shared_ptr<AssetBundleManifest> FromText(const std::string& text);
    // The main bundle's manifest asset, or null.
    static std::shared_ptr<AssetBundleManifest> FromBundle(const AssetBundle& bundle);
    static std::string ToText(const std::vector<Record>& bundles);

    std::vector<std::string> GetAllAssetBundles() const;
    // The bundle's hash text; empty when the bundle is not listed.
    std::string GetAssetBundleHash(const std::string& bundle) const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
    // Direct and indirect dependencies, deepest first, each once; cycles are cut.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

    static constexpr const char* kAssetName = "AssetBundleManifest";

private:
    const Record* Find(const std::string& bundle) const;
    std::vector<Record> bundles_;
};

}  // namespace engine
