#pragma once
// The one loader for assets written as JSON under the resource root ("<path>.json"):
// templates, animator controllers, timelines, keyframe clips and the project settings.
// Each asset type gives a kind for its error lines ("Timeline", "AnimationClip") and a
// function that builds the asset from the parsed JSON; file and parse errors are logged
// here, one line naming the kind and the resource path.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/Resources.h"

namespace engine {

class JsonAsset {
public:
    // Reads and parses a file; nullopt after one error line "<kind> <resourcePath>: ...".
    static std::optional<Json> ReadFile(const std::filesystem::path& file, const std::string& resourcePath,
                                        const std::string& kind);
    // Reads "<path>.json" under the resource roots; nullopt when missing (nothing logged,
    // the caller knows what the file is for) or bad (logged).
    static std::optional<Json> Read(const std::string& path, const std::string& kind);

    // Installs T's loader in Resources. build gets the parsed JSON and the resource path
    // and returns null after logging what is wrong. The asset is named after the file.
    template <class T>
    static void Register(const std::string& kind, std::function<std::shared_ptr<T>(const Json&, const std::string&)> build) {
        Resources::RegisterLoader<T>(
            {".json"}, std::function<std::shared_ptr<T>(const std::filesystem::path&, const std::string&)>(
                           [kind, build](const std::filesystem::path& file, const std::string& path) -> std::shared_ptr<T> {
                               std::optional<Json> json = ReadFile(file, path, kind);
                               if (!json) return nullptr;
                               std::shared_ptr<T> asset = build(*json, path);
                               if (asset) {
                                   asset->SetAssetPath(path);
                                   asset->SetName(file.stem().string());
                               }
                               return asset;
                           }));
    }
};

}  // namespace engine
