#pragma once
// Writes a live object tree in the content form ContentBuilder reads: name, tag, layer,
// active flag, transform, registered components with their fields, children. Object
// references are written as full paths from the scene root.
#include "engine/core/Json.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::detail {

class ContentWriter {
public:
    static Json Write(const GameObject& go);
};

}  // namespace engine::detail
