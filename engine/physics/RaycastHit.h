#pragma once
// The results of physics queries. Pointers in a hit are valid for the frame.
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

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
