/*
 * Turns manifest JSON into bundle and scene records, then answers lookups from bundle, scene or
 * asset names. LoadContent in the raw type parses the text into tables in file order, and Build
 * derives from them the reverse maps from asset and scene path to bundle name. The two
 * ResourcesManifest factories run these steps in that order and return null when parsing fails.
 * Queries on bundles and scene levels read RawData, while those on asset and scene paths read
 * Data, so the two must come from the same parse.
 */
#include "resources/bundles/ResourcesManifest.h"

#include <cstdio>

#include "base/FileHelper.h"
#include "resources/bundles/AssetBundleCommon.h"
#include "resources/bundles/ResourcesManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A missing key and a value that is not a string both give nullopt, so a bad text field does not
// reject the whole manifest.
std::optional<std::string> OptText(const engine::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Entries that are not strings are skipped; a missing or non-array value gives an empty list.
std::vector<std::string> Texts(const engine::Json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& v : *it) {
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

// Once a first non-blank character exists, the last one exists too, so the length is at least 1.
// For "  ab\n" the first is at 2 and the last at 3, giving length 2.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::string AssetBundleInfo::ToString() const {
    // A 32-bit value needs at most 8 hex digits plus the terminator, so 16 bytes suffice.
    char crc[16];
    std::snprintf(crc, sizeof crc, "%X", Crc);
    return "\n" + Name() + "\nSize:" + std::to_string(Size) + "\nCrc:" + crc;
}

std::optional<ResourcesManifestRawData> ResourcesManifestRawData::Load(const std::string& file) {
    const std::string text = FileHelper::ReadFileAllText(file);
    if (text.empty()) return std::nullopt;
    return LoadContent(text);
}

std::optional<ResourcesManifestRawData> ResourcesManifestRawData::LoadContent(const std::string& text) {
    const std::string trimmed = Trim(text);
    // Blank text gives nullopt without a log entry, unlike text that fails to parse.
    if (trimmed.empty()) return std::nullopt;
    try {
        const engine::Json j = engine::Json::parse(trimmed);
        if (!j.is_object()) throw std::runtime_error("not an object");
        ResourcesManifestRawData raw;
        raw.Version = j.value("Version", 0u);
        if (auto it = j.find("AssetBundles"); it != j.end() && it->is_object()) {
            for (const auto& [key, b] : it->items()) {
                AssetBundleInfo info;
                info.AssetBundleName = OptText(b, "AssetBundleName");
                info.Assets = Texts(b, "Assets");
                info.Scenes = Texts(b, "Scenes");
                info.Size = b.value("Size", std::int64_t{0});
                // A bundle without a LoadOrder gets 255, the same default as the struct.
                info.LoadOrder = b.value("LoadOrder", 255);
                info.IsEmbeded = b.value("IsEmbeded", false);
                info.CompressSize = b.value("CompressSize", std::int64_t{0});
                info.IsCompress = b.value("IsCompress", false);
                info.Crc = b.value("Crc", 0u);
                // Both names are checked because they can differ: the key serves RawData lookups,
                // while Name() goes into the tables that Build makes. A refused bundle is skipped
                // and the rest of the manifest still loads.
                if (!assetbundle::Common::IsSafeName(key, "bundle name") || !assetbundle::Common::IsSafeName(info.Name(), "bundle name")) {
                    continue;
                }
                raw.AssetBundles.Add(key, std::move(info));
            }
        }
        if (auto it = j.find("Scenes"); it != j.end() && it->is_object()) {
            for (const auto& [key, s] : it->items()) {
                raw.Scenes.Add(key, SceneInfo{OptText(s, "SceneLevelName"), OptText(s, "ScenePath"), OptText(s, "SceneConfigPath")});
            }
        }
        return raw;
    } catch (const std::exception& e) {
        // Anything thrown above discards the records read so far, so a caller never gets a
        // half-filled manifest.
        engine::Debug::LogError(std::string("ResourcesManifest: cannot read the manifest: ") + e.what());
        return std::nullopt;
    }
}

// An asset may sit in several bundles and lists them in manifest order; a scene keeps the first
// bundle that names it. If bundles a and b both hold asset x and scene s, x maps to {a, b} and s
// to a.
ResourcesManifestData ResourcesManifestRawData::Build() const {
    ResourcesManifestData data;
    for (const auto& [key, b] : AssetBundles) {
        for (const auto& a : b.Assets) data.AssetTable[a].push_back(b.Name());
        for (const auto& s : b.Scenes) data.SceneTable.emplace(s, b.Name());
    }
    return data;
}

std::shared_ptr<ResourcesManifest> ResourcesManifest::Load(const std::string& file) {
    auto raw = ResourcesManifestRawData::Load(file);
    if (!raw) return nullptr;
    auto m = std::make_shared<ResourcesManifest>();
    m->RawData = std::move(*raw);
    // RawData has to be in place first, since Build reads it. The tables hold copies of the names,
    // not references into RawData.
    m->Data = m->RawData.Build();
    return m;
}

std::shared_ptr<ResourcesManifest> ResourcesManifest::LoadContent(const std::string& text) {
    auto raw = ResourcesManifestRawData::LoadContent(text);
    if (!raw) return nullptr;
    auto m = std::make_shared<ResourcesManifest>();
    m->RawData = std::move(*raw);
    m->Data = m->RawData.Build();
    return m;
}

// An empty bundle name asks just whether the manifest has any bundles; another name must also be a
// key in RawData.
bool ResourcesManifest::CheckRawData(const std::string& bundle, bool logError) const {
    if (RawData.AssetBundles.empty()) {
        if (logError) engine::Debug::LogError("ResourcesManifest RawData is Empty");
        return false;
    }
    if (bundle.empty()) return true;
    if (RawData.AssetBundles.Contains(bundle)) return true;
    if (logError) engine::Debug::LogError("ResourcesManifest RawData not contains: " + bundle);
    return false;
}

// The pointer refers into RawData, so it is valid only while this manifest lives.
const AssetBundleInfo* ResourcesManifest::GetAssetBundleInfo(const std::string& bundle, bool logError) const {
    return CheckRawData(bundle, logError) ? Find(bundle) : nullptr;
}

// The result 0 stands both for an unknown bundle and for one whose record has no Crc;
// GetAssetBundleInfo tells them apart.
std::uint32_t ResourcesManifest::GetAssetBundleCrc(const std::string& bundle) const {
    const auto* info = CheckRawData(bundle, true) ? Find(bundle) : nullptr;
    return info ? info->Crc : 0;
}

std::int64_t ResourcesManifest::GetAssetBundleSize(const std::string& bundle) const {
    const auto* info = CheckRawData(bundle, true) ? Find(bundle) : nullptr;
    return info ? info->Size : 0;
}

const SceneInfo* ResourcesManifest::FindScene(const std::string& level) const {
    if (RawData.Scenes.empty()) {
        engine::Debug::LogError("RawData.Scenes.Count == 0");
        return nullptr;
    }
    const SceneInfo* s = RawData.Scenes.Find(level);
    if (!s) engine::Debug::LogError("RawData.Scenes.ContainsKey false:" + level);
    return s;
}

std::optional<std::string> ResourcesManifest::GetAssetBundleNameByScene(const std::string& scenePath) const {
    auto it = Data.SceneTable.find(scenePath);
    if (it == Data.SceneTable.end()) {
        engine::Debug::LogError("Data.SceneTable.ContainsKey false:" + scenePath);
        return std::nullopt;
    }
    return it->second;
}

// Goes from level name to scene record, then from its ScenePath to the bundle. A record without a
// path is looked up as an empty path.
std::optional<std::string> ResourcesManifest::GetAssetBundleNameBySceneLevelName(const std::string& level) const {
    const SceneInfo* s = FindScene(level);
    if (!s) return std::nullopt;
    return GetAssetBundleNameByScene(s->ScenePath.value_or(""));
}

std::optional<std::vector<std::string>> ResourcesManifest::GetAllAssetBundleName(std::string& asset) const {
    const auto& table = Data.AssetTable;
    // Writes the caller's asset on a hit alone, so after a miss it still holds the name passed in.
    auto found = [&](const std::string& name) -> std::optional<std::vector<std::string>> {
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        asset = name;
        return it->second;
    };
    if (auto hit = found(asset)) return hit;
    if (EndsWith(asset, ".png") || EndsWith(asset, ".webp")) {
        // Images may be packed as raw bytes.
        const std::string bytes = asset + ".bytes";
        if (auto hit = found(bytes)) return hit;
        // An image name stops here, because adding further extensions to one would not help.
        engine::Debug::LogError("Binary Image load failed: " + bytes);
        return std::nullopt;
    }
    std::string name = asset + ".png";
    if (auto hit = found(name)) return hit;
    // Each step rewrites the name left by the step before, so the pairs must stay chained in this
    // order. For "ui/a" the names tried are "ui/a", then with .png, .prefab, .bytes, .jpg and
    // .psd; the first hit wins.
    const std::pair<const char*, const char*> steps[] = {{".png", ".prefab"}, {".prefab", ".bytes"}, {".bytes", ".jpg"}, {".jpg", ".psd"}};
    for (const auto& [from, to] : steps) {
        name = ResourcesManager::ReplaceAll(name, from, to);
        if (auto hit = found(name)) return hit;
    }
    return std::nullopt;
}

std::vector<std::string> ResourcesManifest::GetSameLoadOrderAssetBundles(std::int32_t loadOrder, bool isGeneral) const {
    std::vector<std::string> out;
    // The empty name makes this a test for an empty manifest, which is logged and gives an empty
    // list.
    if (!CheckRawData("", true)) return out;
    for (const auto& [key, b] : RawData.AssetBundles) {
        if (isGeneral && b.IsEmbeded) out.push_back(b.Name());
        if (b.LoadOrder == loadOrder && b.IsEmbeded == isGeneral) out.push_back(b.Name());
    }
    return out;
}
