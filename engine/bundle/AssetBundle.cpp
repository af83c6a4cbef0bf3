/*
 * Writes and reads bundle files, and answers dependency queries from a pack's manifest. Build lays
 * out a 12-byte prefix, a JSON header and the asset bytes; LoadFromFile and LoadFromMemory check
 * the prefix and hand the header to Parse, which checks each asset's range and adds the bundle to
 * the shared open list. LoadAssetBytes then cuts an asset from the kept bytes or reads it from the
 * file again, so that file must stay in place unchanged while the bundle is open. Unload removes
 * the bundle from the list and makes asset lookups come back empty.
 */
#include "engine/bundle/AssetBundle.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'M', 'V', 'A', 'B'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kPrefix = 12;  // magic, version, header length
// Bundle headers are small; a larger length means a damaged file.
constexpr std::uint32_t kMaxHeader = 64u << 20;

// Returned by reference so that Parse and Unload edit the one list. It holds strong references, so
// a bundle stays open after callers drop their handles, until Unload.
std::vector<std::shared_ptr<AssetBundle>>& OpenList() {
    static std::vector<std::shared_ptr<AssetBundle>> list;
    return list;
}

// Writes the low byte first whatever the host's byte order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t GetU32(const char* p) {
    std::uint32_t v = 0;
    // The step through unsigned char matters: where char is signed, a byte of 0xff would widen to
    // 0xffffffff and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The header length after checking the magic and version; 0 when they do not match.
std::uint32_t HeaderLength(const char* prefix) {
    if (std::memcmp(prefix, kMagic, 4) != 0 || GetU32(prefix + 4) != kFormatVersion) return 0;
    const std::uint32_t n = GetU32(prefix + 8);
    // Since 0 means failure, a bundle that states an empty header is refused as well.
    return n <= kMaxHeader ? n : 0;
}

}  // namespace

std::uint32_t AssetBundle::Crc32(const std::string& bytes) {
    return static_cast<std::uint32_t>(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string AssetBundle::Build(const std::string& name, const std::vector<std::string>& dependencies,
                               const std::vector<Entry>& assets, const std::vector<std::string>& scenes) {
    Json head = Json::object();
    head["name"] = name;
    head["dependencies"] = dependencies;
    head["scenes"] = scenes;
    Json list = Json::array();
    // Offsets count from the start of the data, so they do not depend on the header's own length.
    // Assets of 5 and 7 bytes get offsets 0 and 5.
    std::uint64_t offset = 0;
    for (const auto& a : assets) {
        list.push_back({{"path", a.path}, {"offset", offset}, {"size", a.bytes.size()}});
        offset += a.bytes.size();
    }
    head["assets"] = list;
    const std::string text = head.dump();
    std::string out(kMagic, 4);
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
    // Has to follow the same order as the loop above, which computed the offsets.
    for (const auto& a : assets) out += a.bytes;
    return out;
}

// Shared by both loaders; expects a header whose prefix was already checked. Bad JSON, a wrong
// field type or a file size that cannot be read throws and ends as null, and the callers log it.
std::shared_ptr<AssetBundle> AssetBundle::Parse(const std::string& head, std::string memory, std::string file) {
    try {
        const Json j = Json::parse(head);
        auto b = std::make_shared<AssetBundle>();
        b->name_ = j.value("name", std::string());
        for (const auto& d : j.value("dependencies", Json::array())) b->dependencies_.push_back(d.get<std::string>());
        for (const auto& s : j.value("scenes", Json::array())) b->scenes_.push_back(s.get<std::string>());
        b->dataStart_ = kPrefix + head.size();
        // Bytes loaded from memory include at least the prefix, so an empty string here means the
        // bundle is read from its file.
        const std::uint64_t dataSize = memory.empty() ? std::filesystem::file_size(file) - b->dataStart_ : memory.size() - b->dataStart_;
        for (const auto& a : j.value("assets", Json::array())) {
            Slot s{a.at("offset").get<std::uint64_t>(), a.at("size").get<std::uint64_t>()};
            // Compares without adding, because offset plus size could wrap around. With 100 bytes
            // of data and offset 10, a size above 90 is refused, however large.
            if (s.offset > dataSize || s.size > dataSize - s.offset) return nullptr;
            const std::string path = a.at("path").get<std::string>();
            // When a path occurs twice the first entry wins and the name is listed once.
            if (b->assets_.emplace(path, s).second) b->assetOrder_.push_back(path);
        }
        b->memory_ = std::move(memory);
        b->file_ = std::move(file);
        // Done last, so a header that fails part way leaves nothing in the open list.
        OpenList().push_back(b);
        return b;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char prefix[kPrefix];
    std::uint32_t n = 0;
    std::string head;
    if (in.read(prefix, kPrefix) && (n = HeaderLength(prefix)) > 0) {
        head.resize(n);
        // A file that ends inside the header is treated like one with no header at all.
        if (!in.read(head.data(), n)) head.clear();
    }
    auto b = head.empty() ? nullptr : Parse(head, {}, file);
    if (!b) Debug::LogError("AssetBundle: not a bundle file: " + file);
    return b;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::uint32_t crc) {
    if (crc != 0 && Crc32(bytes) != crc) {
        Debug::LogError("AssetBundle: CRC mismatch of bundle bytes");
        return nullptr;
    }
    const std::uint32_t n = bytes.size() >= kPrefix ? HeaderLength(bytes.data()) : 0;
    std::shared_ptr<AssetBundle> b;
    if (n > 0 && bytes.size() >= kPrefix + n) {
        // Copied out first because the whole byte string, header included, is then moved into the
        // bundle; dataStart_ counts from its beginning.
        std::string head = bytes.substr(kPrefix, n);
        b = Parse(head, std::move(bytes), {});
    }
    if (!b) Debug::LogError("AssetBundle: bytes are not a bundle");
    return b;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return OpenList(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Works on a copy because each Unload erases from the real list, which would break a loop
    // running over it.
    auto list = OpenList();
    for (auto& b : list) b->Unload(unloadAllObjects);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return loaded_ ? assetOrder_ : std::vector<std::string>{}; }

bool AssetBundle::Contains(const std::string& path) const { return loaded_ && assets_.count(path) > 0; }

// An empty asset gives an empty string, which differs from no value: that means absent, unloaded
// or unreadable.
std::optional<std::string> AssetBundle::LoadAssetBytes(const std::string& path) const {
    if (!loaded_) return std::nullopt;
    auto it = assets_.find(path);
    if (it == assets_.end()) return std::nullopt;
    const Slot s = it->second;
    if (!memory_.empty()) return memory_.substr(dataStart_ + s.offset, s.size);
    // Opened anew for each load, so no file handle stays open between calls.
    std::ifstream in(file_, std::ios::binary);
    std::string out(s.size, '\0');
    in.seekg(static_cast<std::streamoff>(dataStart_ + s.offset));
    if (!in.read(out.data(), static_cast<std::streamsize>(s.size))) {
        Debug::LogError("AssetBundle: cannot read " + path + " from " + file_);
        return std::nullopt;
    }
    return out;
}

// Makes a new object on each call and does not store it in loadedAssets_. The path "ui/title.txt"
// gives the name "title".
std::shared_ptr<TextAsset> AssetBundle::LoadTextAsset(const std::string& path) const {
    auto bytes = LoadAssetBytes(path);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->text = std::move(*bytes);
    asset->SetAssetPath(path);
    asset->SetName(std::filesystem::path(path).stem().string());
    return asset;
}

void AssetBundle::Unload(bool /*unloadAllObjects*/) {
    if (!loaded_) return;
    loaded_ = false;
    loadedAssets_.clear();
    memory_.clear();
    // Clearing a string keeps its capacity, so this asks for the memory of a large bundle to be
    // given back.
    memory_.shrink_to_fit();
    auto& list = OpenList();
    // The list may hold the last reference to this bundle, so the erase can destroy it; no member
    // may be used afterwards.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& b) { return b.get() == this; }), list.end());
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromText(const std::string& text) {
    try {
        const Json j = Json::parse(text);
        auto m = std::make_shared<AssetBundleManifest>();
        // The "bundles" key is required and its absence gives null, while a missing hash or
        // dependency list is read as empty.
        for (const auto& [name, entry] : j.at("bundles").items()) {
            Record r{name, {}, entry.value("hash", std::string())};
            for (const auto& d : entry.value("dependencies", Json::array())) r.dependencies.push_back(d.get<std::string>());
            m->bundles_.push_back(std::move(r));
        }
        return m;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromBundle(const AssetBundle& bundle) {
    auto text = bundle.LoadAssetBytes(kAssetName);
    return text ? FromText(*text) : nullptr;
}

std::string AssetBundleManifest::ToText(const std::vector<Record>& bundles) {
    Json j;
    // Set even when there are no records, because FromText needs the key to be present.
    j["bundles"] = Json::object();
    for (const auto& r : bundles) j["bundles"][r.name] = {{"dependencies", r.dependencies}, {"hash", r.hash}};
    return j.dump(1);
}

// The pointer refers into bundles_ and is valid only as long as the manifest leaves that list
// unchanged.
const AssetBundleManifest::Record* AssetBundleManifest::Find(const std::string& bundle) const {
    for (const auto& r : bundles_) {
        if (r.name == bundle) return &r;
    }
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& r : bundles_) out.push_back(r.name);
    return out;
}

std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundle) const {
    const Record* r = Find(bundle);
    return r ? r->hash : std::string();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    // An unlisted bundle gives the same empty answer as one without dependencies.
    const Record* r = Find(bundle);
    return r ? r->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    std::vector<std::string> out;
    // Starts with the bundle itself, so a cycle leading back to it does not list it as its own
    // dependency.
    std::set<std::string> seen{bundle};
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        for (const auto& d : GetDirectDependencies(name)) {
            // Marked before the visit goes deeper, which is what ends the recursion on a cycle.
            if (!seen.insert(d).second) continue;
            visit(d);
            // Added after its own dependencies, so the result can serve as a load order. If A
            // needs B and C, and B needs C, the result for A is C, B.
            out.push_back(d);
        }
    };
    visit(bundle);
    return out;
}

}  // namespace engine
