#pragma once
// Draws one of the built-in primitive shapes, or a mesh from the content, with its
// material. The headless backend records the draw; the window backend draws it.
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

enum class MeshPrimitive { None = 0, Cube = 1, Sphere = 2, Capsule = 3, Cylinder = 4, Plane = 5, Quad = 6 };

class Mesh;

class MeshRenderer : public Component {
public:
    MeshPrimitive mesh = MeshPrimitive::Cube;
    // A mesh asset by path (a content tool's mesh); drawn in place of the primitive.
    std::shared_ptr<Mesh> meshAsset;
    // This renderer's own material; changing it changes this renderer only.
    Material material;
    bool castShadows = true;
    int sortingOrder = 0;

    Material& sharedMaterial() { return material; }
    const Color& color() const { return material.color; }
    void SetColor(const Color& c) { material.color = c; }
    // Drawn when enabled and its object is active.
    bool isVisible() const { return isActiveAndEnabled() && (mesh != MeshPrimitive::None || meshAsset); }
};

}  // namespace engine
