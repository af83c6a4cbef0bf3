/*
 * Computes a rectangle from the parent's rectangle, the anchors, the pivot and the size delta,
 * recursing up through the parents on each call. Anchored positions and offsets are worked out
 * from the local position, so a change to a rectangle would silently alter them for everything
 * below. The setters therefore go through ChangeRect, which records the descendants' anchored
 * positions, applies the change and writes them back. A position read from content waits in a
 * separate field until it can be placed.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"

namespace engine {

// Null both without a parent and when the parent is a plain Transform; ParentRect then gives an
// empty rectangle.
RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::ParentRect() const {
    if (auto* p = parentRect()) return p->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // The pivot picks the point between the anchors. With a parent spanning -100 to 100, anchors 0
    // and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50.
    Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * a;
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // The size delta is added to the span between the anchors: a parent 200 wide, anchors 0 and 1
    // and a delta of -20 give a width of 180, and a pivot of 0.5 puts x at -90.
    Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    // The positions must be read before the change, since they depend on the old rectangles.
    // Grandchildren count too: a stretched child changes size with its parent and so moves the
    // reference of its own children.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    std::vector<const Transform*> stack(children().rbegin(), children().rend());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        // Plain transforms have no anchored position to keep, but the walk still goes on through
        // their children.
        if (auto* r = dynamic_cast<RectTransform*>(const_cast<Transform*>(t))) kept.emplace_back(r, r->anchoredPosition());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    change();
    for (auto& [r, pos] : kept) r->SetAnchoredPosition(pos);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (v == anchorMin_) return;
    // ChangeRect covers only the descendants, so this object's own anchored position is saved and
    // restored here.
    Vector2 pos = anchoredPosition();
    ChangeRect([&] { anchorMin_ = v; });
    SetAnchoredPosition(pos);
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (v == anchorMax_) return;
    Vector2 pos = anchoredPosition();
    ChangeRect([&] { anchorMax_ = v; });
    SetAnchoredPosition(pos);
}

void RectTransform::SetPivot(const Vector2& v) {
    if (v == pivot_) return;
    // This object's anchored position is not restored: with the anchors apart, the reference moves
    // with the pivot and the anchored position changes instead of the local one.
    ChangeRect([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (v == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = v; });
    Touch();
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = localPosition();
    return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    // An explicit position replaces one still waiting from content, so a later parent change does
    // not bring the loaded one back.
    hasLoadedPosition_ = false;
    Vector2 ref = AnchorReference();
    Vector3 lp = localPosition();
    Vector3 next{ref.x + p.x, ref.y + p.y, lp.z};
    if (next != lp) SetLocalPosition(next);
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& p) {
    Vector2 ref = AnchorReference();
    hasLoadedPosition_ = false;
    SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

// With anchored position 10, size delta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1, 1) - pivot_); }

void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 off = v - offsetMin();
    // Shifting by the pivot's share keeps the opposite corner still. Moving offsetMin from -40 to
    // -20 with size delta 100, pivot 0.5 and position 10 gives size delta 80 and position 20, so
    // offsetMax stays 60.
    Vector2 pos = anchoredPosition() + off * (Vector2(1, 1) - pivot_);
    ChangeRect([&] { sizeDelta_ -= off; });
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 off = v - offsetMax();
    Vector2 pos = anchoredPosition() + off * pivot_;
    ChangeRect([&] { sizeDelta_ += off; });
    SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect pr = ParentRect();
    Vector2 sd = sizeDelta_;
    // Solves the size formula of rect() for the delta: size 150 in a parent 200 wide with anchors
    // 0.5 apart needs 150 - 100 = 50.
    sd[i] = size - pr.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = TransformPoint(p);
    return c;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, const Camera* camera, Vector2& local) const {
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    } else {
        // The ray runs along z, so the starting depth does not affect which x and y it hits on a
        // plane facing it.
        ray.origin = {screen.x, screen.y, -100000.f};
        ray.direction = {0, 0, 1};
    }
    // Intersect with the rectangle's plane through its world origin.
    Vector3 normal = TransformDirection({0, 0, 1});
    float nl = glm::length(normal);
    // A normal of almost no length cannot be normalised, and below, a ray almost parallel to the
    // plane has no usable hit; both report failure.
    if (nl < 1e-12f) return false;
    normal /= nl;
    float denom = glm::dot(normal, ray.direction);
    if (std::abs(denom) < 1e-8f) return false;
    float t = glm::dot(position() - ray.origin, normal) / denom;
    Vector3 hit = ray.GetPoint(t);
    Vector3 l = InverseTransformPoint(hit);
    // Written before the last check, so callers must test the return value before using local.
    local = {l.x, l.y};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen, const Camera* camera) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, camera, local) && rect().Contains(local);
}

void RectTransform::OnAfterDeserialize() {
    if (hasLoadedPosition_) {
        // SetAnchoredPosition clears the pending flag, so the flag is decided after the call and
        // the value is stored again for OnParentChanged.
        Vector2 p = loadedAnchoredPosition_;
        SetAnchoredPosition(p);
        // Without a parent yet the position is placed again once it has one.
        hasLoadedPosition_ = parent() == nullptr;
        loadedAnchoredPosition_ = p;
    }
}

void RectTransform::OnParentChanged() {
    // Runs once for a loaded position, because placing it clears the flag; later parent changes
    // leave the local position alone.
    if (hasLoadedPosition_) SetAnchoredPosition(loadedAnchoredPosition_);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
    // The anchored position is derived from the local position, so it travels through
    // accessors rather than a member.
    auto* info = const_cast<TypeInfo*>(TypeRegistry::Of<RectTransform>());
    // Stops a repeated call from adding the field twice.
    if (!info || info->FindField("anchoredPosition")) return;
    FieldInfo f;
    f.name = "anchoredPosition";
    f.read = [](void* obj, const Json& value, LoadContext* ctx, std::string& error) {
        auto* r = static_cast<RectTransform*>(obj);
        Vector2 v{0, 0};
        if (!FieldCodec<Vector2>::Read(v, value, ctx, error)) return false;
        // Only stored here, because the position depends on anchors and pivot that may not have
        // been read yet; OnAfterDeserialize places it.
        r->loadedAnchoredPosition_ = v;
        r->hasLoadedPosition_ = true;
        return true;
    };
    f.write = [](const void* obj) { return FieldCodec<Vector2>::Write(static_cast<const RectTransform*>(obj)->anchoredPosition()); };
    info->fields.push_back(std::move(f));
}

ENGINE_REGISTER_COMPONENT(RectTransform, Transform) { RectTransform::Reflect(t); }

}  // namespace engine
