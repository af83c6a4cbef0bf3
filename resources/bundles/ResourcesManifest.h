#pragma once
// The resources manifest "ResourcesManifest.cfg" of a pack: its version, its bundles with
// the assets and scenes each holds, and the lookup tables built from them. A manifest
// does not change after it is read; a new version is a new object. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Records by name, in file order.
template <class V>
class OrderedTable {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const V* Find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    bool Contains(const std::string& key) const { return index_.count(key) > 0; }
    // Keeps the first record of a name.
    void Add(const std::string& key, V value) {
        if (index_.emplace(key, items_.size()).second) items_.emplace_back(key, std::move(value));
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::pair<std::string, V>> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

struct AssetBundleInfo {
    std::optional<std::string> AssetBundleName;
    std::vector<std::string> Assets;  // project paths, lower case, with extension
    std::vector<std::string> Scenes;
    std::int64_t Size = 0;
    std::int32_t LoadOrder = 255;
    bool IsEmbeded = false;
    std::int64_t CompressSize = 0;
    bool IsCompress = false;
    std::uint32_t Crc = 0;

    std::string Name() const { return AssetBundleName.value_or(""); }
    // "\n<name>\nSize:<size>\nCrc:<CRC in upper-case hex>"
    std::string ToString() const;
};

struct SceneInfo {
    std::optional<std::string> SceneLevelName;
    std::optional<std::string> ScenePath;
    std::optional<std::string> SceneConfigPath;
};

struct ResourcesManifestData {
    std::unordered_map<std::string, std::vector<std::string>> AssetTable;  // asset -> bundles
    std::unordered_map<std::string, std::string> SceneTable;               // scene path -> bundle
};

struct ResourcesManifestRawData {
    std::uint32_t Version = 0;
    OrderedTable<AssetBundleInfo> AssetBundles;
    OrderedTable<SceneInfo> Scenes;

    static std::optional<ResourcesManifestRawData> Load(const std::string& file);
    // Bundles whose names would place a file outside the pack folder are dropped with a
    // logged error: the manifest may come from a download.
    static std::optional<ResourcesManifestRawData> LoadContent(const std::string& text);
    ResourcesManifestData Build() const;
};

class ResourcesManifest {
public:
    ResourcesManifestRawData RawData;
    ResourcesManifestData Data;

    static std::shared_ptr<ResourcesManifest> Load(const std::string& file);
    static std::shared_ptr<ResourcesManifest> LoadContent(const std::string& text);

    const AssetBundleInfo* Find(const std::string& bundle) const { return RawData.AssetBundles.Find(bundle); }
    bool CheckRawData(const std::string& bundle, bool logError) const;
    const AssetBundleInfo* GetAssetBundleInfo(const std::string& bundle, bool logError) const;
    std::uint32_t GetAssetBundleCrc(const std::string& bundle) const;
    std::int64_t GetAssetBundleSize(const std::string& bundle) const;
    const SceneInfo* FindScene(const std::string& level) const;
    std::optional<std::string> GetAssetBundleNameByScene(const std::string& scenePath) const;
    std::optional<std::string> GetAssetBundleNameBySceneLevelName(const std::string& level) const;
    // The bundles holding the asset, trying the usual extensions; asset becomes the name
    // found. None when no name fits.
    std::optional<std::vector<std::string>> GetAllAssetBundleName(std::string& asset) const;
    std::vector<std::string> GetSameLoadOrderAssetBundles(std::int32_t loadOrder, bool isGeneral) const;
};
