#pragma once
// How content loading reads its files: templates as Prefab assets through Resources (and so
// through storage's JSON asset loader), scene files straight from the resource roots. The
// outcome tells a missing file, which the caller names in its own error line, from one
// that was refused or bad, which is logged here.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/scene/Prefab.h"

namespace engine::detail {

enum class ContentLoad {
    Loaded = 0,
    Missing,  // no such file; nothing logged yet, the caller names the item
    Refused,  // unsafe path; Resources logged it
    Bad,      // not JSON or not an object; logged, naming the file
};

class PrefabLoader {
public:
    static std::shared_ptr<Prefab> Load(const std::string& path, ContentLoad& outcome);
    // Reads and parses "<path>.json"; logs as above unless the file is missing.
    static std::optional<Json> ReadFile(const std::string& path, ContentLoad& outcome);
};

}  // namespace engine::detail
