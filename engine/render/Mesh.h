#pragma once
// Triangles to draw: positions, normals and texture coordinates per vertex, three indices
// a triangle. The built-in primitives are made once and shared; a mesh may carry blend
// shapes (position offsets per vertex) that a skinned renderer weights. Model space, with
// the primitives' sizes of the game's content: a unit cube, a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 wide, a 10 x 10 plane facing up, a unit quad facing -z.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Resources.h"

namespace engine {

struct BlendShape {
    std::string name;
    std::vector<Vector3> deltas;  // one per vertex
};

class Mesh : public Asset {
public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<BlendShape> blendShapes;

    // Shared and never null for a real primitive; null for MeshPrimitive::None.
    static std::shared_ptr<const Mesh> Primitive(MeshPrimitive kind);
    // A Wavefront OBJ file (v, vn, vt, f; polygons become fans). Null and one logged line
    // when the file is unreadable or holds no triangle.
    static std::shared_ptr<Mesh> LoadObj(const std::filesystem::path& file, const std::string& name);
    static void RegisterLoader();
    // A cube drawn in magenta where a mesh is missing.
    static std::shared_ptr<Mesh> MissingPlaceholder();
    bool isPlaceholder() const { return placeholder_; }

    // Centre and radius of a sphere around every vertex, in model space.
    Vector3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    void RecalculateBounds();
    // Bumped by every change a renderer must upload again.
    unsigned revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

private:
    Vector3 boundsCenter_{0, 0, 0};
    float boundsRadius_ = 0;
    unsigned revision_ = 0;
    bool placeholder_ = false;
};

}  // namespace engine
