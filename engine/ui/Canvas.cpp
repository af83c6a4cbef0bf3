/*
 * Keeps a list of the enabled canvases and, while that list is not empty, one engine system that
 * fits each root canvas to the screen and then rebuilds the layout below it. Nested canvases get
 * their scale and event camera from the root, found by climbing the parents. PlaceRoot recomputes
 * a screen-space root's anchors, size, position, rotation and scale on each run, so values set on
 * it by hand do not last; a world-space root is left as it is.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
struct Registry {
    std::vector<Canvas*> canvases;
    int token = -1;
};
Registry& R() {
    static Registry r;
    return r;
}
// Runs on disable and again in the destructor, so it must do nothing for a canvas that has already
// left. The last one to leave removes the engine system.
void Forget(Canvas* c) {
    auto& v = R().canvases;
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
    if (v.empty() && R().token >= 0) {
        Engine::RemoveSystem(R().token);
        R().token = -1;
    }
}
GameObject* ParentObject(const Component* c) {
    Transform* p = c->transform() ? c->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}
bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }
}  // namespace

Canvas::~Canvas() { Forget(this); }

const std::vector<Canvas*>& Canvas::allCanvases() { return R().canvases; }

void Canvas::Awake() {}

void Canvas::OnEnable() {
    auto& r = R();
    if (std::find(r.canvases.begin(), r.canvases.end(), this) == r.canvases.end()) r.canvases.push_back(this);
    if (r.token < 0) r.token = Engine::AddSystem(FrameOrder::Canvases, &Canvas::ForceUpdateCanvases);
    // Placed at once, so that code running before the next canvas update already finds the
    // screen's size.
    if (isRootCanvas()) PlaceRoot();
}

void Canvas::OnDisable() { Forget(this); }

bool Canvas::isRootCanvas() const {
    GameObject* p = ParentObject(this);
    // The search starts at the parent object, because from its own object the canvas could find
    // itself.
    return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (GameObject* p = ParentObject(c)) {
        Canvas* up = p->GetComponentInParent<Canvas>();
        if (!up) break;
        c = up;
    }
    return const_cast<Canvas*>(c);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
    // On a 1080 x 2400 screen with a 1080 x 1920 reference, lw is 0 and lh is log2(1.25), about
    // 0.32. Match 0 then gives a factor of 1, match 1 gives 1.25 and match 0.5 about 1.12.
    float lw = std::log2(Screen::width() / referenceResolution_.x);
    float lh = std::log2(Screen::height() / referenceResolution_.y);
    float m = std::clamp(matchWidthOrHeight_, 0.f, 1.f);
    return std::pow(2.f, lw + (lh - lw) * m);
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting_) return sortingOrder_;
    GameObject* p = ParentObject(this);
    Canvas* up = p ? p->GetComponentInParent<Canvas>() : nullptr;
    // Climbs one canvas at a time, so the nearest ancestor that overrides sorting decides before
    // the root does.
    return up ? up->effectiveSortingOrder() : sortingOrder_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera_.get();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::PlaceRoot() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode_ == RenderMode::WorldSpace) return;
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The rectangle is in canvas units and the scale below brings it back to pixels: a 540 x 960
    // screen at factor 0.5 gives 1080 x 1920 units.
    rt->SetSizeDelta({w / s, h / s});
    Vector3 position{w * 0.5f, h * 0.5f, 0};
    Quaternion rotation{1, 0, 0, 0};
    float unit = s;
    // A camera canvas with no camera set is placed like an overlay: centred on the screen, with
    // one world unit per pixel.
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    if (cam) {
        const Transform* ct = cam->transform();
        position = ct->position() + ct->forward() * planeDistance_;
        rotation = ct->rotation();
        // The world height seen at the canvas divided by the screen's pixel height. An
        // orthographic size of 5 on a 2000 pixel high screen gives 10 / 2000 = 0.005 units per
        // pixel.
        float worldPerPixel = cam->orthographic ? 2.f * cam->orthographicSize / h
                                                  : 2.f * planeDistance_ * std::tan(cam->fieldOfView * 0.5f * math::Deg2Rad) / h;
        unit = s * worldPerPixel;
    }
    if (!Near(rt->position(), position)) rt->SetPosition(position);
    // A quaternion and its negative are the same rotation, so the absolute dot product is near 1
    // when nothing has to change. Like the two checks around it, this skips the write for a root
    // already in place.
    if (std::abs(glm::dot(rt->rotation(), rotation)) < 0.99999f) rt->SetRotation(rotation);
    if (!Near(rt->localScale(), Vector3(unit))) rt->SetLocalScale(Vector3(unit));
}

void Canvas::ForceUpdateCanvases() {
    auto snapshot = R().canvases;
    for (Canvas* c : snapshot) {
        if (c->isRootCanvas()) c->PlaceRoot();
    }
    // A separate pass, so that every root has its new size before any layout is computed from it.
    for (Canvas* c : snapshot) {
        if (c->isRootCanvas()) {
            if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        }
    }
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

ENGINE_REGISTER_COMPONENT(Canvas, Component) { Canvas::Reflect(t); }

}  // namespace engine
