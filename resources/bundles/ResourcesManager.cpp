/*
 * Plain text helpers for asset paths: one replaces every occurrence of a substring, the other
 * reduces an asset path to an extensionless one relative to the resources directory.
 */
#include "resources/bundles/ResourcesManager.h"

#include <algorithm>

std::string ResourcesManager::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search resumes behind the inserted text, so replacing "a" with "aa" still ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string ResourcesManager::ResourcePathOf(const std::string& asset) {
    std::string path = asset;
    if (auto dot = path.rfind('.'); dot != std::string::npos) path.resize(dot);
    std::replace(path.begin(), path.end(), '\\', '/');
    // Slashes are unified before this search; the last occurrence wins.
    if (auto at = path.rfind(RESOURCES_LOCAL_DIRECTORY); at != std::string::npos) {
        path = path.substr(at + RESOURCES_LOCAL_DIRECTORY.size());
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
    }
    return path;
}
