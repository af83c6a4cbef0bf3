#pragma once
// A sprite drawn in a rectangle, tinted by the colour. A filled image shows only part of
// its rectangle: fillAmount (0 .. 1) of it, growing from fillOrigin along fillMethod.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Origins per method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // Radial90 BottomLeft 0 / TopLeft 1 / TopRight 2 / BottomRight 3;
    // Radial180 Bottom 0 / Left 1 / Top 2 / Right 3; Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0 .. 1.
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // A radial fill's shape in the rectangle's 0 .. 1 space: it turns from the start
    // direction around the centre, by up to sweep degrees, the way fillClockwise says.
    struct RadialFill {
        Vector2 center{0.5f, 0.5f};
        Vector2 start{0, -1};
        float sweep = 360;
        bool clockwise = true;
        // Degrees from the start direction to the point's direction, in [0, 360).
        float AngleTo(const Vector2& uv) const;
        // The direction at that many degrees from the start.
        Vector2 Direction(float degrees) const;
    };
    RadialFill radialFill() const;
    // Whether the point (0 .. 1 across the rectangle, from its lower-left corner) is shown.
    // Always true unless the image is filled.
    bool IsFilledAt(const Vector2& uv) const;
    // The sprite's size in pixels.
    void SetNativeSize() override;

    static void Reflect(TypeBuilder<Image>& t);
    void OnAfterDeserialize() override;

private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
