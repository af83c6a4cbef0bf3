#include "engine/scene/Prefab.h"

#include "engine/core/Log.h"
#include "engine/storage/JsonAsset.h"

namespace engine {

std::shared_ptr<Prefab> Prefab::FromJson(const Json& json, const std::string& source) {
    if (!json.is_object()) {
        Debug::LogError("Template " + source + ": not a template object");
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->root = json;
    return prefab;
}

void Prefab::RegisterLoader() {
    static const bool done = (JsonAsset::Register<Prefab>("Template", &Prefab::FromJson), true);
    (void)done;
}

// Resources keeps its loaders in a function-local table, so registering during static
// initialisation is safe, and Resources::Load<Prefab> works before any Content call.
[[maybe_unused]] const bool kPrefabLoaderRegistered = (Prefab::RegisterLoader(), true);

}  // namespace engine
