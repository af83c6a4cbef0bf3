#pragma once
// Lets the event system hit-test the graphics of the canvas it sits on (and of nested
// canvases without a raycaster of their own). Disabling it makes them transparent to the
// pointer.
#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {};

}  // namespace engine
