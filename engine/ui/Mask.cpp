#include "engine/ui/Mask.h"

namespace engine {

void Mask::Reflect(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic_); }

ENGINE_REGISTER_COMPONENT(Mask, Component) { Mask::Reflect(t); }

// The rectangle-only form; it clips exactly like Mask.
class RectMask2D : public Mask {};
ENGINE_REGISTER_COMPONENT(RectMask2D, Mask) {}

}  // namespace engine
