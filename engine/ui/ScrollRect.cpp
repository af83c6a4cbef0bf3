/*
 * Moves a content rectangle behind a viewport by dragging, and lets it glide or spring back
 * afterwards. The drag handlers set the position straight from the pointer, while LateUpdate
 * measures the velocity during a drag and uses it after release. Limits come from CalculateOffset,
 * which compares the content's bounds with the view, both in the viewport's space. LateUpdate also
 * reports a changed normalized position, whether a drag, the glide or other code caused it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Turns an overstretch into a smaller visible one that keeps its sign and approaches the view size
// without reaching it. For 100 in a view of 550: 100 * 0.55 / 550 = 0.1, and (1 - 1 / 1.1) * 550 =
// 50.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Eases towards the target like a critically damped spring, carrying the velocity between calls.
// dt must be above 0 because of the division below; LateUpdate checks that.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has reached or passed the target; snapping to it makes the velocity 0 and
    // prevents swinging around it.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::SetContent(RectTransform* content) { content_ = content; }
RectTransform* ScrollRect::viewport() const {
    // Without an assigned viewport, the scroll rect's own rectangle serves as the view.
    if (auto* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}
void ScrollRect::SetViewport(RectTransform* viewport) { viewport_ = viewport; }

Rect ScrollRect::ViewBounds() const {
    RectTransform* vp = viewport();
    return vp ? vp->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content();
    RectTransform* vp = viewport();
    if (!c || !vp) return {};
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx = -mn;
    // Going through world space takes the content's scale and rotation into account; the result is
    // the box around the four corners.
    for (const Vector3& w : c->GetWorldCorners()) {
        Vector3 l = vp->InverseTransformPoint(w);
        mn = glm::min(mn, Vector2(l.x, l.y));
        mx = glm::max(mx, Vector2(l.x, l.y));
    }
    Rect view = ViewBounds();
    Vector2 excess = view.size() - (mx - mn);
    const Vector2& pivot = c->pivot();
    for (int i = 0; i < 2; ++i) {
        // Content smaller than the view is treated as filling it, and its pivot decides where it
        // rests. Height 60 in a view of 100 with pivot y 1 extends the bounds 40 downwards, so the
        // content stays at the top.
        if (excess[i] > 0) {
            mn[i] -= excess[i] * pivot[i];
            mx[i] += excess[i] * (1 - pivot[i]);
        }
    }
    return Rect::MinMax(mn, mx);
}

// Returns the correction that closes a gap between the view and the bounds once they have moved by
// delta; 0 means no gap or a disabled axis.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset{0, 0};
    if (movementType_ == MovementType::Unrestricted || !content()) return offset;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    Vector2 mn = bounds.min() + delta, mx = bounds.max() + delta;
    if (horizontal_) {
        // With the view from 0 to 100 and the bounds from 10 to 210, the gap on the left gives
        // -10. The bounds are at least as large as the view, so one axis does not have gaps on
        // both sides.
        if (mn.x > view.xMin()) offset.x = view.xMin() - mn.x;
        else if (mx.x < view.xMax()) offset.x = view.xMax() - mx.x;
    }
    if (vertical_) {
        if (mx.y < view.yMax()) offset.y = view.yMax() - mx.y;
        else if (mn.y > view.yMin()) offset.y = view.yMin() - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its current value, whatever the caller worked out for it.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

bool ScrollRect::LocalPointer(const PointerEventData& e, Vector2& local) const {
    RectTransform* vp = viewport();
    if (!vp) return false;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // Without a canvas above, the null camera makes the position count as world units, as on an
    // overlay canvas.
    return vp->ScreenPointToLocalPoint(e.position, canvas ? canvas->eventCamera() : nullptr, local);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content()) return;
    // Cleared before the pointer is projected, so the glide stops even when the projection fails
    // and no drag begins.
    velocity_ = {0, 0};
    if (!LocalPointer(e, pointerStart_)) return;
    contentStart_ = content()->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content()) return;
    Vector2 local;
    if (!LocalPointer(e, local)) return;
    // Measured from the start of the drag rather than summed over events, so content held at a
    // limit follows again once the pointer comes back.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // CalculateOffset expects a movement relative to where the content is now, hence the
    // subtraction.
    Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        Rect view = ViewBounds();
        // The full correction was applied above; this gives part of it back. Pulling 100 past the
        // edge of a view 550 wide leaves the content 50 past it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, so LateUpdate can continue the movement.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // A frame without elapsed time skips the motion, since the velocity estimate and SmoothDamp
    // divide by dt.
    if (dt > 0) {
        Vector2 offset = CalculateOffset({0, 0});
        if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Springing back takes priority over inertia on an axis that is out of bounds; the
                // other axis can go on gliding.
                if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // The rate is the share of velocity left after one second, whatever the frame
                    // rate: 0.1 takes 1000 to 100. Speeds below 1 are cut to 0, or the glide would
                    // fade without ending.
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            // The glide may have passed an edge in this step, so the new position is corrected
            // before it is applied.
            if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
            SetContentPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 fresh = (c->anchoredPosition() - lastPosition_) / dt;
            // Blends in the latest speed to smooth out uneven pointer movement: a frame of 0.02 s
            // takes 20 percent of it, and the cap keeps long frames from overshooting.
            velocity_ = velocity_ + (fresh - velocity_) * std::min(1.f, dt * 10);
        }
    }
    // Updated after the velocity estimate, which needs the position from the previous frame.
    lastPosition_ = c->anchoredPosition();
    Vector2 normalized = normalizedPosition();
    if (normalized != lastNormalized_) {
        // Stored before the callback, so a listener that moves the content causes a new
        // notification next frame.
        lastNormalized_ = normalized;
        onValueChanged_.Invoke(normalized);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out{0, 0};
    if (!content()) return out;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    for (int i = 0; i < 2; ++i) {
        float hidden = bounds.size()[i] - view.size()[i];
        // ContentBounds pads small content to the view's size, so nothing is hidden here and the
        // result is 0 or 1 instead of a division by zero.
        if (hidden <= 0) out[i] = view.min()[i] > bounds.min()[i] ? 1.f : 0.f;
        else out[i] = (view.min()[i] - bounds.min()[i]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = content();
    if (!c) return;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    float hidden = bounds.width - view.width;
    // Inverts normalizedPosition: with 200 hidden and v = 0.25, the bounds must start 50 left of
    // the view. v is not clamped, so values outside 0 .. 1 go past the edges.
    float wantedMin = view.xMin() - v * hidden;
    Vector2 pos = c->anchoredPosition();
    pos.x += wantedMin - bounds.xMin();
    if (std::abs(pos.x - c->anchoredPosition().x) > 0.01f) c->SetAnchoredPosition(pos);
    // Stops a running glide from carrying the content away from the requested place.
    velocity_.x = 0;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content();
    if (!c) return;
    Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    float hidden = bounds.height - view.height;
    // 0 shows the bottom of the content and 1 the top, because y grows upwards.
    float wantedMin = view.yMin() - v * hidden;
    Vector2 pos = c->anchoredPosition();
    pos.y += wantedMin - bounds.yMin();
    if (std::abs(pos.y - c->anchoredPosition().y) > 0.01f) c->SetAnchoredPosition(pos);
    velocity_.y = 0;
}

// Only settings are reflected; velocity, drag state and the last reported position are left out.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_)
        .Field("elasticity", &ScrollRect::elasticity_);
}

ENGINE_REGISTER_COMPONENT(ScrollRect, Component) { ScrollRect::Reflect(t); }

}  // namespace engine
