#pragma once
// Base of the box, sphere, capsule and mesh colliders. A collider takes part in physics while it
// is enabled and its object is active; it follows its object's transform (position,
// rotation and scale) and reports contacts to every component of its object through the
// trigger and collision hooks. Fields are plain members: changes are picked up at the next
// physics step or query.
// Contacts are reported as the game expects from its engine: a trigger pair needs a
// rigid body (kinematic is enough) on one side, a solid pair a dynamic body on one side;
// colliders that are disabled, deactivated or destroyed while touching leave without an
// exit call.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Mesh;
class Rigidbody;

// What the physics world builds a shape from, in the collider's local space (unscaled).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.f;     // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const Mesh> mesh;  // mesh: its triangles, as of meshRevision
    unsigned meshRevision = 0;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports enter/stay/exit and never pushes anything.
    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // The nearest enabled rigid body on this collider's object or its ancestors.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape Shape() const = 0;
    // Creation order; ties in query results and contact order are broken by it.
    unsigned long sequence() const { return sequence_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

private:
    unsigned long sequence_;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;
    ColliderShape Shape() const override;
};

}  // namespace engine
