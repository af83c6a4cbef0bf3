/*
 * Registers the raycaster component, which adds no reflected fields.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GraphicRaycaster, Component) {}

}  // namespace engine
