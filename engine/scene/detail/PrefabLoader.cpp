/*
 * Both functions check the path before touching a file, then sort the result into a ContentLoad
 * value. Load goes through the asset loader registered for Prefab, while ReadFile resolves the
 * path and parses the JSON itself.
 */
#include "engine/scene/detail/PrefabLoader.h"

#include "engine/storage/JsonAsset.h"

namespace engine::detail {

namespace {

const std::vector<std::string>& JsonExtension() {
    static const std::vector<std::string> ext{".json"};
    return ext;
}

}  // namespace

std::shared_ptr<Prefab> PrefabLoader::Load(const std::string& path, ContentLoad& outcome) {
    // Must precede Resources::Load, which needs the loader for this type.
    Prefab::RegisterLoader();
    if (!Resources::IsSafePath(path)) {
        Resources::Resolve(path, JsonExtension());  // logs the refusal
        outcome = ContentLoad::Refused;
        return nullptr;
    }
    auto prefab = Resources::Load<Prefab>(path);
    if (prefab) {
        outcome = ContentLoad::Loaded;
        return prefab;
    }
    // A null prefab does not say why, so the path is resolved again: a file that exists means its
    // content failed to load, otherwise it is missing.
    outcome = Resources::Resolve(path, JsonExtension()) ? ContentLoad::Bad : ContentLoad::Missing;
    return nullptr;
}

std::optional<Json> PrefabLoader::ReadFile(const std::string& path, ContentLoad& outcome) {
    if (!Resources::IsSafePath(path)) {
        Resources::Resolve(path, JsonExtension());
        outcome = ContentLoad::Refused;
        return std::nullopt;
    }
    auto file = Resources::Resolve(path, JsonExtension());
    if (!file) {
        outcome = ContentLoad::Missing;
        return std::nullopt;
    }
    auto json = JsonAsset::ReadFile(*file, path, "Content");
    outcome = json ? ContentLoad::Loaded : ContentLoad::Bad;
    return json;
}

}  // namespace engine::detail
