#pragma once
// Draws one of the built-in primitive shapes with its material. The headless backend
// draws nothing; the window backend reads these values each frame.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class MeshPrimitive { None = 0, Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Quad = 6 };

class MeshRenderer : public Component {
public:
    MeshPrimitive mesh = MeshPrimitive::Cube;
    // This renderer's own material; changing it changes this renderer only.
    Material material;
    bool castShadows = true;
    int sortingOrder = 0;

    Material& sharedMaterial() { return material; }
    const Color& color() const { return material.color; }
    void SetColor(const Color& c) { material.color = c; }
    // Drawn when enabled and its object is active.
    bool isVisible() const { return isActiveAndEnabled() && mesh != MeshPrimitive::None; }
};

}  // namespace engine
