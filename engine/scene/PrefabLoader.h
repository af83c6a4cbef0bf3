#pragma once
// Loads templates ("<path>.json" under the resource root) as Prefab assets through
// Resources, and reads content files directly.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/scene/Prefab.h"

namespace engine {

enum class ContentLoad {
    Loaded = 0,
    Missing,  // no such file; nothing logged yet, the caller names the item
    Refused,  // unsafe path; Resources logged it
    Bad,      // not JSON or not an object; logged, naming the file
};

class PrefabLoader {
public:
    // Installs the Prefab loader in Resources; safe to call again.
    static void Register();
    static std::shared_ptr<Prefab> Load(const std::string& path, ContentLoad& outcome);
    // Reads and parses "<path>.json"; logs as above unless the file is missing.
    static std::optional<Json> ReadFile(const std::string& path, ContentLoad& outcome);
};

}  // namespace engine
