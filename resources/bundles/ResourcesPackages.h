#pragma once
// The package list "ResourcesPackage.cfg" of a pack: named sets of assets fetched or
// preloaded as one unit. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "resources/bundles/ResourcesManifest.h"

struct ResourcesPackageInfo {
    std::optional<std::string> Name;
    std::vector<std::string> AssetList;
};

struct ResourcesPackagesData {
    OrderedTable<ResourcesPackageInfo> Packages;
};

class ResourcesPackages {
public:
    ResourcesPackagesData Data;

    // Fills Data from the file; a missing, empty or unreadable file answers false and
    // leaves Data as it was.
    bool Load(const std::string& file);
    const ResourcesPackageInfo* Find(const std::string& package) const { return Data.Packages.Find(package); }
};
