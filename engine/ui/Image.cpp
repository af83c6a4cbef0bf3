/*
 * Works out which part of a filled image is visible. radialFill turns method, origin and direction
 * into a pivot, a start direction and a sweep; IsFilledAt measures a point's angle from that start
 * and compares it with the filled share of the sweep. Points are in 0 to 1 coordinates across the
 * image.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Degrees from a to b turning the given way, in [0, 360).
float TurnAngle(const Vector2& a, const Vector2& b, bool clockwise) {
    // Cross and dot product give the signed turn. From (0, 1) to (1, 0) it is -90, so 270
    // counter-clockwise and 90 clockwise.
    float ccw = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * math::Rad2Deg;
    if (ccw < 0) ccw += 360.f;
    float angle = clockwise ? (ccw == 0 ? 0 : 360.f - ccw) : ccw;
    // Adding 360 to a tiny negative angle can round to exactly 360, which would break the range.
    return angle >= 360.f ? 0 : angle;
}

Vector2 RotateClockwise(const Vector2& v, float degrees) {
    float r = -degrees * math::Deg2Rad;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

// NaN needs its own test because clamp would pass it through.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

Image::RadialFill Image::radialFill() const {
    RadialFill r;
    r.clockwise = fillClockwise_;
    // Wraps any origin, negative ones too, into a table index: -1 becomes 3 and 5 becomes 1.
    const int o = ((fillOrigin_ % 4) + 4) % 4;
    Vector2 cwStart{0, -1};
    if (fillMethod_ == FillMethod::Radial90) {
        // The pivot is a corner. Origin 0 sweeps clockwise from (0, 1) to (1, 0), so a
        // counter-clockwise fill starts at (1, 0).
        static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const Vector2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        r.center = centers[o];
        cwStart = starts[o];
        r.sweep = 90.f;
    } else if (fillMethod_ == FillMethod::Radial180) {
        static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const Vector2 starts[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        r.center = centers[o];
        cwStart = starts[o];
        r.sweep = 180.f;
    } else {
        static const Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        cwStart = starts[o];
    }
    // Counter-clockwise fills start where the clockwise sweep ends.
    r.start = fillClockwise_ || r.sweep == 360.f ? cwStart : RotateClockwise(cwStart, r.sweep);
    return r;
}

float Image::RadialFill::AngleTo(const Vector2& uv) const { return TurnAngle(start, uv - center, clockwise); }

Vector2 Image::RadialFill::Direction(float degrees) const { return RotateClockwise(start, clockwise ? degrees : -degrees); }

bool Image::IsFilledAt(const Vector2& uv) const {
    if (type_ != Type::Filled || fillAmount_ >= 1.f) return true;
    if (fillAmount_ <= 0.f) return false;
    const float f = fillAmount_;
    switch (fillMethod_) {
        // Origin 1 fills from the far edge: at 0.25 it covers x from 0.75 up. Other values fill
        // from 0.
        case FillMethod::Horizontal: return fillOrigin_ == 1 ? uv.x >= 1.f - f : uv.x <= f;
        case FillMethod::Vertical: return fillOrigin_ == 1 ? uv.y >= 1.f - f : uv.y <= f;
        default: break;
    }
    const RadialFill r = radialFill();
    const Vector2 d = uv - r.center;
    // The pivot itself has no direction, so it counts as filled.
    if (d.x * d.x + d.y * d.y < 1e-12f) return true;
    // Half of a 90 degree sweep accepts angles up to 45; the small tolerance keeps points on the
    // edge inside.
    return r.AngleTo(uv) <= f * r.sweep + 1e-3f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // Bringing the anchors together first lets the size delta alone set the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite_->width, sprite_->height});
}

// Loading can fill the field without the setter, so the range is enforced again here.
void Image::OnAfterDeserialize() { SetFillAmount(fillAmount_); }

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

ENGINE_REGISTER_COMPONENT(Image, Graphic) { Image::Reflect(t); }

}  // namespace engine
