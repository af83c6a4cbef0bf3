/*
 * Keeps a body's motion state and ties it to the physics world: enabling registers it, disabling
 * or destroying unregisters it. Forces and torques gather in pending sums, while impulses change
 * the velocities at once. Pose calls go straight to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
unsigned long nextBodySequence = 0;
}

Rigidbody::Rigidbody() : sequence_(++nextBodySequence) {}

// Unregisters here too, so a body destroyed without OnDisable leaves no pointer behind in the
// world.
Rigidbody::~Rigidbody() { PhysicsWorld::Get().Unregister(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().Unregister(this); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The floor keeps the impulse division finite for a zero or negative mass.
    const float m = mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Scaled by mass to share one sum with plain forces: 10 at mass 2 adds 20.
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: velocity_ += force / m; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: torque_ += torque; break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

ENGINE_REGISTER_COMPONENT_AS(Rigidbody, Component, "Rigidbody") {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
