#pragma once
// Drags its content inside its viewport. Clamped keeps the content over the viewport;
// elastic lets it overshoot while dragged (with growing resistance) and springs it back
// after; unrestricted lets it go anywhere. After a release the content glides on with
// decelerating speed when inertia is on. Times are unscaled.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const;
    void SetContent(RectTransform* content);
    // The viewport, or this object's rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    // Canvas units per second.
    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = {0, 0}; }

    // 0 .. 1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);

    Event<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    // The content's bounds in the viewport's space, grown to the viewport's size when smaller.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content must move (at the given extra offset) to be back over the viewport.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentPosition(Vector2 position);
    bool LocalPointer(const PointerEventData& e, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float elasticity_ = 0.1f;

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 lastPosition_{0, 0};
    Vector2 lastNormalized_{-1, -1};
    Event<Vector2> onValueChanged_;
};

}  // namespace engine
