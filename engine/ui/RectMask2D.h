#pragma once
// The rectangle-only mask: clips what is below it to its rectangle, like Mask, without a
// graphic of its own.
#include "engine/ui/Mask.h"

namespace engine {

class RectMask2D : public Mask {};

}  // namespace engine
