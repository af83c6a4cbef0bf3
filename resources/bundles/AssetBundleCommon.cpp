/*
 * Builds the paths of a pack's files from three shared roots and reads the pack's description
 * files through them. The roots are captured together on first use, and the path builders add the
 * lower-cased pack name and the file name. The loaders by pack name build a path and pass it on to
 * the reading code, and the copy routines move packaged files to where GetFileFullName will look
 * for them.
 */
#include "resources/bundles/AssetBundleCommon.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/CapturedOnce.h"
#include "base/FileHelper.h"
#include "base/Platform.h"
#include "base/SettingReader.h"
#include "base/ZipHelper.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace assetbundle {

namespace {
// The three roots, set from Platform's on first use.
struct Roots {
    std::string path = Platform::PERSISTENT_DATA_PATH() + "/AssetBundle";
    std::string initialPath = Platform::STREAMING_ASSETS_PATH() + "/AssetBundle";
    // Built from path, so it must stay declared after it: members are initialized in declaration
    // order.
    std::string cachePath = path + "/Cache";
};
CapturedOnce<Roots>& Captured() {
    static CapturedOnce<Roots> roots;
    return roots;
}
}  // namespace

const std::string& Common::PATH() { return Captured().Get().path; }
const std::string& Common::INITIAL_PATH() { return Captured().Get().initialPath; }
const std::string& Common::CACHE_PATH() { return Captured().Get().cachePath; }
void Common::Reset() { Captured().Reset(); }

std::string Common::Lower(std::string text) {
    // The unsigned char parameter matters, because std::tolower is undefined for negative values,
    // which bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The hot-fix setting picks the root for all reads that go through here. Without settings it
// counts as on, so file "a.ab" of pack "Hall" becomes PATH()/hall/a.ab; with it off the root is
// INITIAL_PATH().
std::string Common::GetFileFullName(const std::string& file, const std::string& pack) {
    auto settings = SettingReader::ScriptableObject();
    const bool hotFix = settings ? settings->IsNeedHotFix : true;
    return (hotFix ? PATH() : INITIAL_PATH()) + "/" + Lower(pack) + "/" + file;
}

std::string Common::GetInitialFileFullName(const std::string& file, const std::string& pack) {
    return INITIAL_PATH() + "/" + Lower(pack) + "/" + file;
}

std::string Common::GetCacheFileFullName(const std::string& file, const std::string& pack) {
    return CACHE_PATH() + "/" + Lower(pack) + "/" + file;
}

std::string Common::GetLaunchCheckFileFullName(const std::string& file, const std::string& pack) {
    return PATH() + "/LaunchCheck/" + Lower(pack) + "/" + file;
}

std::string Common::CalcAssetBundleDownloadURL(const std::string& url) {
    std::string out = url;
    // Adds the slash only when needed: "base" and "base/" both give "base/AssetBundle/", and an
    // empty address gives "/AssetBundle/".
    if (out.empty() || out.back() != '/') out += "/";
    return out + "AssetBundle/";
}

engine::Routine Common::StartCopyFile(std::string src, std::string dest, std::shared_ptr<bool> ok) {
    FileHelper::ConfirmDirectory(fs::path(dest).parent_path().string());
    // Source and target are the same when hot fix is off and StartCopyInitialFile is used, since
    // both paths then lie under INITIAL_PATH(). Nothing is copied then, and success just means
    // that the file exists.
    const bool copied = src == dest ? fs::exists(src) : FileHelper::SyncCopyStreamingAssetsToFile(src, dest);
    // Set before the frame wait, so the result is there by the time an awaiting routine resumes.
    if (ok) *ok = copied;
    co_await engine::NextFrame{};
}

engine::Routine Common::StartCopyInitialFile(std::string localName, std::string pack, std::shared_ptr<bool> ok) {
    pack = Lower(pack);
    co_await StartCopyFile(GetInitialFileFullName(localName, pack), GetFileFullName(localName, pack), ok);
}

std::shared_ptr<engine::AssetBundleManifest> Common::LoadMainManifest(const std::string& pack) {
    return LoadMainManifestByPath(GetFileFullName("AssetBundle", pack));
}

std::shared_ptr<engine::AssetBundleManifest> Common::LoadMainManifestByPath(std::string path) {
    // Taken by value so the separators can be changed in place.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        engine::Debug::LogError("No file exist: " + path);
        return nullptr;
    }
    auto bundle = engine::AssetBundle::LoadFromFile(path);
    if (!bundle) return nullptr;
    auto manifest = engine::AssetBundleManifest::FromBundle(*bundle);
    // The manifest must be taken out first; the bundle is only its container and is closed on
    // every path that opened it, even when no manifest was found.
    bundle->Unload(false);
    return manifest;
}

std::shared_ptr<ResourcesManifest> Common::LoadResourcesManifest(const std::string& pack) {
    return ResourcesManifest::Load(GetFileFullName("ResourcesManifest.cfg", pack));
}

std::shared_ptr<ResourcesManifest> Common::LoadResourcesManifestByPath(const std::string& path) { return ResourcesManifest::Load(path); }

std::shared_ptr<ResourcesPackages> Common::LoadResourcesPackages(const std::string& pack) {
    return LoadResourcesPackagesByPath(GetFileFullName("ResourcesPackage.cfg", pack));
}

// Never returns null: the object comes back whatever Load made of the path, unlike
// LoadMainManifestByPath.
std::shared_ptr<ResourcesPackages> Common::LoadResourcesPackagesByPath(const std::string& path) {
    auto packages = std::make_shared<ResourcesPackages>();
    packages->Load(path);
    return packages;
}

// The text in what serves only the log message and has no effect on the check.
bool Common::IsSafeName(const std::string& name, const char* what) {
    if (ZipHelper::IsSafeEntryName(name)) return true;
    engine::Debug::LogError(std::string("AssetBundle: refused ") + what + " outside its folder: " + name);
    return false;
}

}  // namespace assetbundle
