#pragma once
// Rays and the results of physics queries. Pointers in a hit are valid for the frame.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(const Vector3& origin, const Vector3& direction);
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace engine
