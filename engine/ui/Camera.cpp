#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
void Forget(Camera* c) {
    auto& v = Cameras();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

Camera::~Camera() { Forget(this); }

Camera* Camera::main() {
    for (Camera* c : Cameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

void Camera::OnEnable() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight())); }

Vector2 Camera::HalfExtents() const {
    float halfH = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    Vector3 d = world - t->position();
    float cx = glm::dot(d, t->right()), cy = glm::dot(d, t->up()), cz = glm::dot(d, t->forward());
    Vector2 h = HalfExtents();
    float scale = orthographic_ ? 1.f : (std::abs(cz) > 1e-6f ? cz : 1e-6f);
    return {0.5f + 0.5f * cx / (h.x * scale), 0.5f + 0.5f * cy / (h.y * scale), cz};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = transform();
    Vector2 h = HalfExtents();
    float scale = orthographic_ ? 1.f : viewport.z;
    float cx = (viewport.x - 0.5f) * 2.f * h.x * scale;
    float cy = (viewport.y - 0.5f) * 2.f * h.y * scale;
    return t->position() + t->right() * cx + t->up() * cy + t->forward() * viewport.z;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Transform* t = transform();
    Ray r;
    if (orthographic_) {
        r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
        r.direction = glm::normalize(t->forward());
    } else {
        r.origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane_});
        r.direction = glm::normalize(r.origin - t->position());
    }
    return r;
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic_)
        .Field("orthographicSize", &Camera::orthographicSize_)
        .Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("depth", &Camera::depth_)
        .Field("cullingMask", &Camera::cullingMask_)
        .Field("backgroundColor", &Camera::backgroundColor_);
}

ENGINE_REGISTER_COMPONENT(Camera, Component) { Camera::Reflect(t); }

}  // namespace engine
