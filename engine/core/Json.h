#pragma once
// JSON as the engine and the game use it: member order is kept.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}  // namespace engine
