#pragma once
// Where each resource pack keeps its files, and the reads of its description files.
//   PATH          <persistent data>/AssetBundle      writable root, one folder per pack
//   INITIAL_PATH  <streaming assets>/AssetBundle     packaged root, one folder per pack
//   CACHE_PATH    PATH/Cache                         hot-update download cache
// The roots are set on first use and kept for the process.
// Pack names are lower-cased; file names keep their case. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/scene/Routine.h"
#include "resources/bundles/ResourcesManifest.h"
#include "resources/bundles/ResourcesPackages.h"

namespace assetbundle {

class Common {
public:
    static const std::string& PATH();
    static const std::string& INITIAL_PATH();
    static const std::string& CACHE_PATH();
    // Tests: forgets the roots, so that the next use sets them again from Platform's (reset
    // that first). No other thread may be using them meanwhile.
    static void Reset();
    static constexpr const char* MAIN_CONFIG_NAME_ARRAY[2] = {"AssetBundle", "ResourcesManifest.cfg"};
    // (server base address, pack name) -> the pack's address; unset by default.
    static inline std::function<std::string(const std::string&, const std::string&)> GetAssetBundleDownloadURLBySubGameFunc;

    static std::string GetFileFullName(const std::string& file, const std::string& pack);
    static std::string GetInitialFileFullName(const std::string& file, const std::string& pack);
    static std::string GetCacheFileFullName(const std::string& file, const std::string& pack);
    // Where the launch puts the packaged manifest it compares against: apart from the
    // hot update's cache, so neither overwrites or deletes the other's copy.
    static std::string GetLaunchCheckFileFullName(const std::string& file, const std::string& pack);
    static std::string CalcAssetBundleDownloadURL(const std::string& url);

    // Frame-stepped copies of a packaged file to writable storage. ok, when given, tells
    // whether the copy succeeded.
    static engine::Routine StartCopyFile(std::string src, std::string dest, std::shared_ptr<bool> ok = nullptr);
    static engine::Routine StartCopyInitialFile(std::string localName, std::string pack, std::shared_ptr<bool> ok = nullptr);

    static std::shared_ptr<engine::AssetBundleManifest> LoadMainManifest(const std::string& pack);
    static std::shared_ptr<engine::AssetBundleManifest> LoadMainManifestByPath(std::string path);
    static std::shared_ptr<ResourcesManifest> LoadResourcesManifest(const std::string& pack);
    static std::shared_ptr<ResourcesManifest> LoadResourcesManifestByPath(const std::string& path);
    static std::shared_ptr<ResourcesPackages> LoadResourcesPackages(const std::string& pack);
    static std::shared_ptr<ResourcesPackages> LoadResourcesPackagesByPath(const std::string& path);

    // A relative file name from a manifest, task list or catalogue that stays inside its
    // folder (no "..", absolute path, backslash or drive letter); refusals are logged.
    static bool IsSafeName(const std::string& name, const char* what);

    static std::string Lower(std::string text);
};

}  // namespace assetbundle
