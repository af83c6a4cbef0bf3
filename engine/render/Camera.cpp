/*
 * Keeps a registry of the living cameras and converts points between world, viewport and screen
 * space. The screen mappings only rescale by the shared screen size and hand over to the viewport
 * ones, which hold the projection maths. Rays are built from the same inverse mapping, so picking
 * and projection agree. Drawing is passed on to the renderer.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <map>

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
// The size in use until SetScreenSize is called; aspect and the pixel mappings read it.
int gWidth = 1080;
int gHeight = 1920;


// Every camera that exists, keyed by instance id (creation order). A camera counts from
// its making, not from its OnEnable, so code that wakes before it still finds it.
std::map<int, Camera*>& All() {
    // Allocated once and not freed, so a camera destroyed during static teardown can still erase
    // itself.
    static auto* all = new std::map<int, Camera*>();
    return *all;
}
}  // namespace

Camera::Camera() { All()[GetInstanceID()] = this; }
Camera::~Camera() { All().erase(GetInstanceID()); }

Camera* Camera::main() {
    for (const auto& [id, c] : All()) {
        if (c->isActiveAndEnabled() && !c->IsDestroying() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const auto& [id, c] : All()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

void Camera::SetScreenSize(int width, int height) {
    // At least 1, because aspect and the screen mappings divide by these.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}
int Camera::screenWidth() { return gWidth; }
int Camera::screenHeight() { return gHeight; }
float Camera::aspect() const { return static_cast<float>(gWidth) / static_cast<float>(gHeight); }

void Camera::Render() { Renderer::RenderCamera(*this); }

// Viewport: x, y in 0..1 from the bottom-left; z the distance along forward.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 local = transform()->InverseTransformDirection(world - transform()->position());
    // InverseTransformDirection ignores scale; a camera is not scaled in practice.
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::Deg2Rad / 2);
    // For perspective these are half sizes at distance 1: 60 degrees gives halfH 0.577, and an
    // aspect of 0.5625 gives halfW 0.325.
    const float halfW = halfH * aspect();
    float x, y;
    if (orthographic) {
        x = local.x / halfW;
        y = local.y / halfH;
    } else {
        // Avoids dividing by zero in the camera's plane. A point behind keeps its negative z, so
        // its x and y come out mirrored; callers can tell by the sign of the returned z.
        const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        x = local.x / (z * halfW);
        y = local.y / (z * halfH);
    }
    return Vector3((x + 1) / 2, (y + 1) / 2, local.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * math::Deg2Rad / 2);
    const float halfW = halfH * aspect();
    const float x = v.x * 2 - 1, y = v.y * 2 - 1;
    // The inverse of WorldToViewportPoint. In perspective the offset grows with depth, so at depth
    // 0 every viewport point lands on the camera's position.
    Vector3 local = orthographic ? Vector3(x * halfW, y * halfH, v.z) : Vector3(x * halfW * v.z, y * halfH * v.z, v.z);
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    if (orthographic) {
        Vector3 origin = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
        return Ray(origin, transform()->forward());
    }
    // Starts on the near plane and points away from the eye, so hit distances count from the near
    // plane and not from the camera.
    Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    return Ray(onNear, onNear - transform()->position());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return Vector3(v.x * gWidth, v.y * gHeight, v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(Vector3(s.x / gWidth, s.y / gHeight, s.z));
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    // The depth is passed as 0 because ViewportPointToRay puts in the near plane itself.
    return ViewportPointToRay(Vector3(s.x / gWidth, s.y / gHeight, 0));
}

ENGINE_REGISTER_COMPONENT_AS(Camera, Component, "Camera") {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
