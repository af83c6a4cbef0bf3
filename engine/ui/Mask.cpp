/*
 * Registers the mask and makes its showMaskGraphic flag a reflected field.
 */
#include "engine/ui/Mask.h"

namespace engine {

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic_); }

ENGINE_REGISTER_COMPONENT(Mask, Component) { Mask::Reflect(t); }

}  // namespace engine
