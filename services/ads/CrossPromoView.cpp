/*
 * Keeps one scene-surviving object that forwards readiness, show and hide calls to a
 * channel-specific implementation, and works out where a native view must lie to cover a UI
 * rectangle. Init creates the object, Awake publishes it as Instance and Start picks the
 * implementation; while there is none, the view reports not ready and ignores show and hide.
 * ComputeGeometry is static and needs no instance: it reads the UI root and its camera, and its
 * result has the same fields, in the same order, as the arguments of Show.
 */
#include "services/ads/CrossPromoView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "native/QZNative.h"
#include "platform/Platform.h"
#include "platform/PlatformSide.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(CrossPromoView, engine::Component) {}

namespace {
// Below this the sine or cosine of the view's angle counts as zero.
constexpr float kAngleEpsilon = 1e-4f;
}  // namespace

void CrossPromoView::Init() {
    if (Instance) return;
    auto* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<CrossPromoView>();
    engine::GameObject::DontDestroyOnLoad(go);
}

void CrossPromoView::Awake() { Instance = this; }

void CrossPromoView::Start() {
    if (TARVI::QZNative::Instance()->GetChannelName() == "GOOGLE_PLAY") CrossPromoImpl = std::make_unique<CrossPromoViewAndroid>();
}

void CrossPromoView::OnDestroy() {
    // Only the published instance clears the reference, so destroying another copy leaves it
    // intact.
    if (Instance.get() == this) Instance = nullptr;
}

bool CrossPromoView::IsReady() { return CrossPromoImpl && CrossPromoImpl->IsReady(); }

void CrossPromoView::Show(float x, float y, float width, float height, float angle) {
    if (CrossPromoImpl) CrossPromoImpl->Show(x, y, width, height, angle);
}

void CrossPromoView::Hide() {
    if (CrossPromoImpl) CrossPromoImpl->Hide();
}

bool CrossPromoView::ComputeGeometry(engine::RectTransform* tran, engine::Transform* a, engine::Transform* b, engine::Transform* c,
                                     Geometry& out) {
    engine::Transform* root = UIManager::UiRoot();
    auto* rootRect = root ? root->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    engine::Camera* camera = UIManager::UiCamera();
    if (!tran || !a || !b || !c || !rootRect || !camera) {
        engine::Debug::LogWarning("CrossPromoView: the rectangle, its corners or the UI root with its camera is missing");
        return false;
    }
    const float W = rootRect->rect().width;
    const float H = rootRect->rect().height;
    // Both sizes are divisors below, so a root without a size must stop here.
    if (W <= 0 || H <= 0) {
        engine::Debug::LogWarning("CrossPromoView: the UI root has no size");
        return false;
    }
    const engine::Vector2 P = tran->anchoredPosition();
    // The corners are projected to the screen because width and height are wanted in pixels, while
    // x and y stay fractions of the root.
    const engine::Vector3 pa = camera->WorldToScreenPoint(a->position());
    const engine::Vector3 pb = camera->WorldToScreenPoint(b->position());
    const engine::Vector3 pc = camera->WorldToScreenPoint(c->position());
    const float z = tran->eulerAngles().z;

    // Half the root's width is added to x but nothing to y: in a root of 1000 by 2000, an anchored
    // position of (100, 500) gives x = 0.6 and y = 0.25.
    out.x = (0.5f * W + P.x) / W;
    out.y = P.y / H;
    if (z == 0.f) {
        out.width = pb.x - pa.x;
        out.height = pc.y - pa.y;
    } else {
        // The engine's angle is in degrees, std::sin and std::cos take radians. For the width, the
        // vertical rise from a to b is divided by the sine: at 30 degrees a rise of 50 pixels
        // means a side of 100.
        const float r = z * 3.1415927f / 180.f;
        const float s = std::sin(r);
        const float co = std::cos(r);
        // At a quarter or half turn one of the two projections is edge-on; the other side of
        // the rectangle gives the same length.
        out.width = std::fabs(s) > kAngleEpsilon ? std::fabs((pb.y - pa.y) / s) : std::fabs((pb.x - pa.x) / co);
        out.height = std::fabs(co) > kAngleEpsilon ? (pa.y - pc.y) / co : (pc.x - pa.x) / s;
    }
    // The sign flips: a rectangle turned by 30 is passed on as -30.
    out.angle = -z;
    return true;
}

CrossPromoViewAndroid::CrossPromoViewAndroid() {
    // With no platform installed object_ stays null, and the methods below test it before each
    // call.
    if (platform::Platform::IsInstalled()) object_ = platform::Platform::Side().NewObject(kClassName, {});
}

bool CrossPromoViewAndroid::IsReady() { return object_ && object_->Call("isReady", {}).AsBool(); }

void CrossPromoViewAndroid::Show(float x, float y, float width, float height, float angle) {
    if (object_) object_->Call("showCrossPromo", {x, y, width, height, angle});
}

void CrossPromoViewAndroid::Hide() {
    if (object_) object_->Call("hideCrossPromo", {});
}
