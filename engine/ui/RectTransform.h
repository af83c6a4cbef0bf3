#pragma once
// A Transform with a rectangle laid out inside its parent's rectangle. The local position
// stays the source of truth (game code may move a RectTransform like any Transform); the
// anchored position is derived from it: localPosition.xy = anchor reference + anchored
// position, where the anchor reference is the pivot's place between the anchors in the
// parent's rectangle. Units are the canvas's (reference pixels); local z is kept as is.
#include <array>

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    // Changing anchors keeps the anchored position and the size delta.
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    // Keeps the local position (the rectangle moves around it).
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& p);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this transform's own space (the pivot at the origin).
    Rect rect() const;
    // Corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle in the parent's space; empty at the origin without one.
    Rect ParentRect() const;
    RectTransform* parentRect() const;
    // The point a screen position hits on this rectangle's plane, in local space; camera
    // null for an overlay canvas (screen pixels are world units there).
    bool ScreenPointToLocalPoint(const Vector2& screen, const class Camera* camera, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen, const class Camera* camera) const;

    static void Reflect(TypeBuilder<RectTransform>& t);
    void OnAfterDeserialize() override;

protected:
    void OnParentChanged() override;

private:
    Vector2 AnchorReference() const;
    // Applies change and keeps every descendant's anchored position.
    template <class F>
    void ChangeRect(F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // From content only: placed once the fields are read.
    Vector2 loadedAnchoredPosition_{0, 0};
    bool hasLoadedPosition_ = false;
};

}  // namespace engine
