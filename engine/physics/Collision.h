#pragma once
// What the collision hooks receive: the other side of a contact between two solid
// colliders. Pointers are valid during the callback only.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points from the other collider toward the receiving one.
    Vector3 normal{0, 1, 0};
    float separation = 0;  // negative while penetrating
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    // Velocity of the other side relative to the receiver's, in units per second.
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[index] : ContactPoint{};
    }
};

}  // namespace engine
