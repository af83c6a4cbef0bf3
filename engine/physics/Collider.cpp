/*
 * Ties colliders to the physics world: enabling registers one, disabling or destroying unregisters
 * it, and Shape() describes its current fields in unscaled local space. The world compares that
 * description with the one it last built from, so plain field writes are noticed without setters.
 * The registrations at the end expose the fields by name, the shared ones on the base type.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
// Incremented before use, so the first collider gets 1; a collider keeps its number across disable
// and enable.
unsigned long nextColliderSequence = 0;
}

Collider::Collider() : sequence_(++nextColliderSequence) {}

// Unregister ignores a collider it does not hold, so this may follow OnDisable.
Collider::~Collider() { PhysicsWorld::Get().Unregister(this); }

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? PhysicsWorld::Get().BodyFor(gameObject()) : nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }
void Collider::OnDisable() { PhysicsWorld::Get().Unregister(this); }

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ENGINE_REGISTER_COMPONENT_AS(Collider, Component, "Collider") {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}
ENGINE_REGISTER_COMPONENT_AS(BoxCollider, Collider, "BoxCollider") { t.Field("size", &BoxCollider::size); }
ENGINE_REGISTER_COMPONENT_AS(SphereCollider, Collider, "SphereCollider") { t.Field("radius", &SphereCollider::radius); }
ENGINE_REGISTER_COMPONENT_AS(CapsuleCollider, Collider, "CapsuleCollider") {
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
