/*
 * Describes a mesh collider for the physics world and builds its Bullet shape. Shape() records
 * only the mesh pointer and its revision, so comparing two descriptions is cheap and shows both a
 * swapped mesh and one marked changed. MakeMeshShape then copies the scaled triangles, so the
 * Bullet shape does not depend on the mesh afterwards.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/render/Mesh.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// The triangles outlive the shape that indexes them: the shape owns them.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};

// TriangleStore comes first among the bases: the triangles exist before the Bullet base reads them
// and are freed after it is gone.
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
        : TriangleStore{std::move(t)}, btBvhTriangleMeshShape(triangles.get(), true) {}
};

}  // namespace

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh;
    s.meshRevision = sharedMesh ? sharedMesh->revision() : 0;
    return s;
}

std::unique_ptr<btCollisionShape> MakeMeshShape(const ColliderShape& shape, const Vector3& scale) {
    auto triangles = std::make_unique<btTriangleMesh>();
    if (shape.mesh) {
        const std::vector<Vector3>& p = shape.mesh->positions;
        const std::vector<std::uint32_t>& idx = shape.mesh->indices;
        // One or two indices left over at the end are ignored: with 7 indices only i = 0 and i = 3
        // run.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= p.size() || idx[i + 1] >= p.size() || idx[i + 2] >= p.size()) continue;
            const Vector3 a = p[idx[i]] * scale, b = p[idx[i + 1]] * scale, c = p[idx[i + 2]] * scale;
            triangles->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z));
        }
    }
    // Bullet cannot build its tree over no triangle.
    if (triangles->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

ENGINE_REGISTER_COMPONENT_AS(MeshCollider, Collider, "MeshCollider") { t.Field("sharedMesh", &MeshCollider::sharedMesh); }

}  // namespace engine
