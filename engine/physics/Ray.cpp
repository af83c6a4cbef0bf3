/*
 * Builds a ray, dividing by the length only when it is positive.
 */
#include "engine/physics/Ray.h"

namespace engine {

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0 ? d / len : Vector3(0);
}

}  // namespace engine
