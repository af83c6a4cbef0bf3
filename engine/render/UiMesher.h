#pragma once
// Canvas graphics as triangles in target pixels: images (simple, sliced, tiled, filled), raw
// images and texts, tinted by their colour and clipped by the masks above them.
#include <functional>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/CanvasDrawList.h"

namespace engine {

class UiMesher {
public:
    // Maps a world point of the canvas to target pixels.
    using Project = std::function<Vector2(const Vector3&)>;
    static void Add(const CanvasDrawItem& item, const Project& project, UiLayer& out);
};

}  // namespace engine
