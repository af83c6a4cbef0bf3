#pragma once
// A half-line for queries and camera picking.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero and hits nothing.
    Ray(const Vector3& origin, const Vector3& direction);
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
