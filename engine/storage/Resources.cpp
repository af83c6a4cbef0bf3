/*
 * Finds packaged files under a main root and further search roots, turns them into assets with the
 * loader registered for their type, and shares the results through a cache. All state sits in one
 * registry, reached through R(). A load tries the cache, then looks up the type's loader, checks
 * the path, searches for the file and runs the loader; the result is cached under type and path. A
 * type needs its loader registered before it is asked for; the one for text is built in.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;  // tried in order; "" names the file exactly
    Resources::Loader loader;
};

struct Registry {
    fs::path root = MV_ASSETS_DIR "/Resources";
#ifdef MV_GENERATED_RESOURCES_DIR
    std::vector<fs::path> searchRoots{MV_GENERATED_RESOURCES_DIR};
#else
    std::vector<fs::path> searchRoots;
#endif
    std::map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};

// Binary mode keeps the bytes as they are, so line ends and NULs survive. An empty file gives an
// asset with empty text, not null.
std::shared_ptr<Asset> LoadTextAsset(const fs::path& file, const std::string&) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return asset;
}

Registry& R() {
    // Built on the first call, so registering a loader from another file's static initialiser
    // works whatever the order of initialisation.
    static Registry registry = [] {
        Registry r;
        r.loaders.emplace(std::type_index(typeid(TextAsset)),
                          LoaderEntry{{".txt", ".json", ".bytes", ".xml", ".csv", ".plist"}, LoadTextAsset});
        return r;
    }();
    return registry;
}

// The path as a log line can show it: control characters (NUL included) as \xNN.
std::string Printable(const std::string& path) {
    std::string out;
    // Unsigned, so bytes from 0x80 up do not turn negative and count as control characters. A
    // newline, 0x0a, becomes \x0a.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The pointer leads into the registry; registering the same type again overwrites what it points
// to.
const LoaderEntry* FindLoader(std::type_index type) {
    auto& loaders = R().loaders;
    auto it = loaders.find(type);
    if (it == loaders.end()) {
        Debug::LogError(std::string("Resources: no loader for type ") + type.name());
        return nullptr;
    }
    return &it->second;
}

std::string LastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Resources::SetRoot(const fs::path& root) {
    auto& r = R();
    r.root = root;
    // Cached assets came from the old root.
    r.cache.clear();
}

const fs::path& Resources::Root() { return R().root; }

// A new root goes last, so it cannot shadow a path that already resolves, and the cache can stay.
void Resources::AddSearchRoot(const fs::path& root) {
    auto& roots = R().searchRoots;
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
}

const std::vector<fs::path>& Resources::SearchRoots() { return R().searchRoots; }

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // A drive ("C:..."), which some file systems and tools still honour.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    std::size_t start = 0;
    // Whole components are compared: "a/../b" is refused, "a..b" passes. With "a/b" start goes 0,
    // 2, 4, and the loop ends once it is past the size of 3.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        Debug::LogError("Resources: refused path " + Printable(path));
        return std::nullopt;
    }
    static const std::vector<std::string> kExact{std::string()};
    const auto& tried = extensions.empty() ? kExact : extensions;
    // Roots come before extensions: the main root's last extension wins over a search root's
    // first.
    auto find = [&](const fs::path& root) -> std::optional<fs::path> {
        for (const auto& extension : tried) {
            // Appended, not replaced, so a dot in the name survives: "v1.2" with ".png" gives
            // "v1.2.png".
            fs::path file = root / (path + extension);
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return file;
        }
        return std::nullopt;
    };
    if (auto file = find(R().root)) return file;
    for (const auto& root : R().searchRoots) {
        if (auto file = find(root)) return file;
    }
    return std::nullopt;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    auto& r = R();
    r.loaders.insert_or_assign(type, LoaderEntry{std::move(extensions), std::move(loader)});
    // Assets of this type loaded by the previous loader are not what the new one gives.
    std::erase_if(r.cache, [&](const auto& entry) { return entry.first.first == type; });
}

// Gives null for a missing loader, a refused path, a missing file or a failed loader. None of
// these is cached, so a later call tries again.
std::shared_ptr<Asset> Resources::Load(const std::string& path, std::type_index type) {
    auto& r = R();
    const auto key = std::make_pair(type, path);
    if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;

    const LoaderEntry* entry = FindLoader(type);
    if (!entry) return nullptr;
    const auto file = Resolve(path, entry->extensions);
    if (!file) return nullptr;

    // A loader may load other resources (a template its sprites), which can grow the
    // registry and cache: keep a copy of the loader, not a pointer into them.
    const Loader loader = entry->loader;
    std::shared_ptr<Asset> asset;
    try {
        asset = loader(*file, path);
    } catch (const std::exception& e) {
        Debug::LogError("Resources: loading " + path + " failed: " + e.what());
        return nullptr;
    } catch (...) {
        Debug::LogError("Resources: loading " + path + " failed");
        return nullptr;
    }
    if (!asset) return nullptr;
    // Only blanks are filled; a path or name the loader set itself stays.
    if (asset->assetPath().empty()) asset->SetAssetPath(path);
    if (asset->name().empty()) asset->SetName(LastComponent(path));
    r.cache.insert_or_assign(key, asset);
    return asset;
}

// Collects names from the roots first, then passes each to Load, so a name found in two roots is
// loaded once, from the earlier root. Subfolders are not entered, and assets that fail to load are
// left out.
std::vector<std::shared_ptr<Asset>> Resources::LoadAll(const std::string& folder, std::type_index type) {
    std::vector<std::shared_ptr<Asset>> assets;
    // An empty folder is the root itself.
    if (!folder.empty() && !IsSafePath(folder)) {
        Debug::LogError("Resources: refused path " + Printable(folder));
        return assets;
    }
    const LoaderEntry* entry = FindLoader(type);
    if (!entry) return assets;
    const std::vector<std::string> extensions = entry->extensions;

    // "UI/" becomes "UI", so the cache keys built below match those of a direct Load.
    std::string prefix = folder;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    std::set<std::string> names;  // resource names, in name order, each once
    std::vector<fs::path> roots{R().root};
    roots.insert(roots.end(), R().searchRoots.begin(), R().searchRoots.end());
    for (const auto& root : roots) {
        const fs::path dir = prefix.empty() ? root : root / prefix;
        std::error_code ec;
        // A root without this folder sets ec and is passed over.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            const std::string fileName = it->path().filename().string();
            for (const auto& extension : extensions) {
                // The size test keeps a file named just ".txt" from giving an empty name.
                if (extension.empty() ? true
                                      : fileName.size() > extension.size() && fileName.ends_with(extension)) {
                    names.insert(fileName.substr(0, fileName.size() - extension.size()));
                    break;
                }
            }
        }
    }
    for (const auto& name : names) {
        if (auto asset = Load(prefix.empty() ? name : prefix + "/" + name, type)) assets.push_back(std::move(asset));
    }
    return assets;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto asset = Load<TextAsset>(path);
    if (!asset) return std::nullopt;
    return asset->text;
}

// Checks without loading, so true does not promise that the loader will succeed.
bool Resources::Exists(const std::string& path, std::type_index type) {
    if (R().cache.count(std::make_pair(type, path))) return true;
    const LoaderEntry* entry = FindLoader(type);
    return entry && Resolve(path, entry->extensions).has_value();
}

// With a template that holds a sprite, the sprite counts 2 until the template goes, then a further
// pass can drop it. A pass that erases nothing ends the loop.
void Resources::UnloadUnusedAssets() {
    // The cache's own reference is the only one left for an asset no one else holds. Freeing
    // one (a template) can leave the assets it held (its sprites) unused in turn.
    while (std::erase_if(R().cache, [](const auto& entry) { return entry.second.use_count() == 1; }) > 0) {
    }
}

void Resources::ClearCache() { R().cache.clear(); }

}  // namespace engine
