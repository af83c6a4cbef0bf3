#pragma once
// A rigid body: the solid colliders on its object and on descendants without a body of
// their own become its shape (a part on a child keeps the offset it had when the body was
// built). A dynamic body is
// moved by the simulation and writes its pose back to the transform after each step; a
// kinematic one follows its transform and pushes dynamic bodies. Trigger colliders on the
// object move with it. Velocities are in world units per second, angular velocity in
// radians per second.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Bit flags, frozen axes in world space (122 = position x and z plus every rotation).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;  // RigidbodyConstraints bits

    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w) { angularVelocity_ = w; }
    void SetConstraints(RigidbodyConstraints c) { constraints = static_cast<int>(c); }
    void SetConstraints(int c) { constraints = c; }

    // Forces and torques act during the next physics step; impulses and velocity changes at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // The body's pose; a kinematic body's move lands at the next step.
    Vector3 position() const;
    Quaternion rotation() const;
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void OnEnable() override;
    void OnDisable() override;

    // Used by the physics world.
    const Vector3& pendingForce() const { return force_; }
    const Vector3& pendingTorque() const { return torque_; }
    void ClearPending() { force_ = Vector3(0); torque_ = Vector3(0); }
    unsigned long sequence() const { return sequence_; }
    Rigidbody();

private:
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Vector3 force_{0, 0, 0};
    Vector3 torque_{0, 0, 0};
    unsigned long sequence_;
};

}  // namespace engine
