/*
 * Converts points between world space, viewport space (0 to 1 across the screen, z being the depth
 * along the camera's forward axis) and screen pixels, and finds the enabled cameras. The screen
 * conversions are the viewport ones scaled by a single screen size that all cameras share and that
 * also gives the aspect. The two viewport conversions undo each other and compute the same half
 * extents, so a change to one has to be matched in the other.
 */
#include "engine/ui/Camera.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

// The direction is stored at unit length; a zero-length input gives a zero direction instead of a
// division by zero.
Ray::Ray(const Vector3& o, const Vector3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0 ? d / len : Vector3(0, 0, 0);
}

Camera* Camera::main() {
    for (Camera* c : GameObject::FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : GameObject::FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    return out;
}

void Camera::SetScreenSize(int width, int height) {
    // At least 1, because the aspect and the pixel conversions divide by these.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}
int Camera::screenWidth() { return gWidth; }
int Camera::screenHeight() { return gHeight; }
float Camera::aspect() const { return static_cast<float>(gWidth) / static_cast<float>(gHeight); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    Vector3 d = world - t->position();
    float cx = glm::dot(d, t->right()), cy = glm::dot(d, t->up()), cz = glm::dot(d, t->forward());
    // Half the visible height: in world units for an orthographic camera, per unit of depth for a
    // perspective one. A 90 degree field of view gives tan(45 degrees) = 1, so at depth 5 the view
    // reaches 5 units up and down.
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::Deg2Rad / 2);
    const float halfW = halfH * aspect();
    // Keeps a point level with the camera from dividing by zero. A point behind it keeps its
    // negative depth, which mirrors x and y; the returned z shows the sign.
    float scale = orthographic ? 1.f : (std::fabs(cz) > 1e-6f ? cz : 1e-6f);
    return {0.5f + 0.5f * cx / (halfW * scale), 0.5f + 0.5f * cy / (halfH * scale), cz};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::Deg2Rad / 2);
    const float halfW = halfH * aspect();
    float scale = orthographic ? 1.f : v.z;
    float cx = (v.x * 2 - 1) * halfW * scale, cy = (v.y * 2 - 1) * halfH * scale;
    return t->position() + t->right() * cx + t->up() * cy + t->forward() * v.z;
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The ray starts on the near plane, so the z of v is not used. Orthographic rays all run along
    // forward; perspective rays fan out from the camera's position.
    Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * gWidth, v.y * gHeight, v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(Vector3(s.x / gWidth, s.y / gHeight, s.z));
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(Vector3(s.x / gWidth, s.y / gHeight, 0)); }

ENGINE_REGISTER_COMPONENT_AS(Camera, Component, "Camera") {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
