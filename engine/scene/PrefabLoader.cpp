/*
 * Turns JSON files under the resource root into Prefab assets and sorts failures into the
 * ContentLoad outcomes. Register hands Resources a loader that parses a file, insists on an object
 * and names the asset; Load goes through that loader, while ReadFile resolves and parses the file
 * itself. Both check the path first, so an unsafe one is reported as Refused and not as Missing.
 */
#include "engine/scene/PrefabLoader.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

const std::vector<std::string>& JsonExtension() {
    static const std::vector<std::string> ext{".json"};
    return ext;
}

// Takes the file to open and the resource path separately: the errors name the resource path, not
// the place on disk. Failure to open and failure to parse both log one line and give nullopt.
std::optional<Json> ParseFile(const std::filesystem::path& file, const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Content: \"" + resourcePath + "\" cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const std::exception& e) {
        Debug::LogError("Content: \"" + resourcePath + "\" is not JSON: " + e.what());
        return std::nullopt;
    }
}

// "Props/Crate" gives "Crate"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PrefabLoader::Register() {
    // The static's initialiser runs once, so repeated calls, including the one in each Load, do
    // not install a second loader.
    static const bool registered = [] {
        Resources::RegisterLoader<Prefab>(
            JsonExtension(),
            std::function<std::shared_ptr<Prefab>(const std::filesystem::path&, const std::string&)>(
                [](const std::filesystem::path& file, const std::string& resourcePath) -> std::shared_ptr<Prefab> {
                    auto json = ParseFile(file, resourcePath);
                    if (!json) return nullptr;
                    if (!json->is_object()) {
                        Debug::LogError("Content: \"" + resourcePath + "\" is not a template object");
                        return nullptr;
                    }
                    auto prefab = std::make_shared<Prefab>();
                    prefab->root = std::move(*json);
                    prefab->SetAssetPath(resourcePath);
                    prefab->SetName(LastSegment(resourcePath));
                    return prefab;
                }));
        return true;
    }();
    (void)registered;
}

// Resources keeps its loaders in a function-local table, so registering during static
// initialisation is safe, and Resources::Load<Prefab> works before any Content call.
[[maybe_unused]] const bool kPrefabLoaderRegistered = (PrefabLoader::Register(), true);

std::shared_ptr<Prefab> PrefabLoader::Load(const std::string& path, ContentLoad& outcome) {
    Register();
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
    // Resources::Load gives only null on failure, so the path is resolved again to tell the cases
    // apart: a file that exists was Bad, otherwise it is Missing and the caller has to report it.
    outcome = Resources::Resolve(path, JsonExtension()) ? ContentLoad::Bad : ContentLoad::Missing;
    return nullptr;
}

// Bypasses the Prefab loader and accepts any JSON value, so a caller that needs an object must
// check for one.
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
    auto json = ParseFile(*file, path);
    outcome = json ? ContentLoad::Loaded : ContentLoad::Bad;
    return json;
}

}  // namespace engine
