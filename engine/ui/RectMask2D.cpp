/*
 * Registers the type with Mask as base, adding no fields.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D, Mask) {}

}  // namespace engine
