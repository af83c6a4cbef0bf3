/*
 * Reads the package list from JSON into a table keyed by package name. Fields of the wrong type
 * are skipped, while a parse error is logged and fails the whole load.
 */
#include "resources/bundles/ResourcesPackages.h"

#include "base/FileHelper.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

bool ResourcesPackages::Load(const std::string& file) {
    const std::string text = FileHelper::ReadFileAllText(file);
    // Blank text fails quietly here, before the parser could throw on it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    try {
        const engine::Json j = engine::Json::parse(text);
        // Filled on the side and moved into Data as the last step, so a throw halfway cannot leave
        // a mix of old and new packages.
        ResourcesPackagesData data;
        if (auto it = j.find("Packages"); it != j.end() && it->is_object()) {
            for (const auto& [key, p] : it->items()) {
                ResourcesPackageInfo info;
                if (auto n = p.find("Name"); n != p.end() && n->is_string()) info.Name = n->get<std::string>();
                if (auto l = p.find("AssetList"); l != p.end() && l->is_array()) {
                    for (const auto& a : *l) {
                        if (a.is_string()) info.AssetList.push_back(a.get<std::string>());
                    }
                }
                data.Packages.Add(key, std::move(info));
            }
        }
        Data = std::move(data);
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("ResourcesPackages: cannot read ") + file + ": " + e.what());
        return false;
    }
}
