#pragma once
// A collider made of a mesh's triangles, in its object's local space (the object's scale
// applies). Meant for static level geometry and kinematic bodies: Bullet gives a triangle
// mesh no volume, so two mesh colliders never touch each other and a dynamic body that
// carries one does not turn. Without a mesh, or with a mesh that holds no triangle, it
// collides with nothing. A change to the mesh's triangles is picked up when the mesh is
// marked changed.
#include <memory>

#include "engine/physics/Collider.h"

class btCollisionShape;

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    ColliderShape Shape() const override;
};

// The Bullet shape of a mesh collider's triangles at the given scale, for the physics
// world; triangles whose indices leave the mesh are skipped.
std::unique_ptr<btCollisionShape> MakeMeshShape(const ColliderShape& shape, const Vector3& scale);

}  // namespace engine
