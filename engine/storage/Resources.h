#pragma once
// Packaged resources by path (as the game names them: "UI/Prefab/TapView", "Audio/bg"),
// confined to the resource root: paths with "..", a backslash or an absolute path are
// refused with a logged error. Extensions are left out of resource paths.
//
// Asset types (textures, clips, templates, controllers, text assets) register a loader
// once; Load<T> caches by path until Unload or UnloadUnusedAssets.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

// Base of every loaded asset; remembers the path it came from.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string p) { assetPath_ = std::move(p); }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

private:
    std::string assetPath_;
    std::string name_;
};

// Text or bytes of a packaged file (.txt, .json, .bytes, .xml, .csv).
class TextAsset : public Asset {
public:
    std::string text;
    const std::string& bytes() const { return text; }
};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, const std::string& resourcePath)>;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Further roots, searched in order after the main one and kept when it changes: content
    // the build makes (the synthesised sounds) lives in the build tree, not in assets/.
    static void AddSearchRoot(const std::filesystem::path& root);
    static const std::vector<std::filesystem::path>& SearchRoots();

    // A safe resource path: relative, no "..", no backslash, no NUL, not empty.
    static bool IsSafePath(const std::string& path);
    // The file for a resource path and one of the extensions (".png", ...), tried in order;
    // an empty extension means the path names the file exactly. Logs refused paths.
    static std::optional<std::filesystem::path> Resolve(const std::string& path, const std::vector<std::string>& extensions);

    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)> loader) {
        RegisterLoader(typeid(T), std::move(extensions),
                       [loader](const std::filesystem::path& f, const std::string& p) -> std::shared_ptr<Asset> { return loader(f, p); });
    }

    static std::shared_ptr<Asset> Load(const std::string& path, std::type_index type);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
    }
    // Every asset of the type directly under a folder, in name order.
    static std::vector<std::shared_ptr<Asset>> LoadAll(const std::string& folder, std::type_index type);

    static std::optional<std::string> LoadText(const std::string& path);
    static bool Exists(const std::string& path, std::type_index type);
    static std::string PathOf(const Asset* asset) { return asset ? asset->assetPath() : std::string(); }
    static void UnloadUnusedAssets();
    static void ClearCache();
};

}  // namespace engine
