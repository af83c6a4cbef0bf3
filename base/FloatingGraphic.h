#pragma once
// A draggable UI element that snaps to the nearest edge of its parent when it starts and
// when a drag ends (the snap lands on the next frame).
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class FloatingGraphic : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IInitializePotentialDragHandler {
public:
    std::function<void(engine::RectTransform*)> OnAdhereLeft;
    std::function<void(engine::RectTransform*)> OnAdhereRight;
    std::function<void(engine::RectTransform*)> OnAdhereUp;
    std::function<void(engine::RectTransform*)> OnAdhereDown;
    std::function<void(engine::PointerEventData&)> OnPotentialDrag;
    // Adjusts the left (x), top (y), right (z) and bottom (w) snap positions.
    engine::Vector4 offset{0, 0, 0, 0};

    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData&) override { Snap(); }
    void OnInitializePotentialDrag(engine::PointerEventData& e) override {
        if (OnPotentialDrag) OnPotentialDrag(e);
    }

    // Chooses the nearer of the horizontal and vertical edge candidates (a tie goes to the
    // horizontal one); the move and the callback follow on the next frame.
    void Snap();

private:
    enum class Edge { None, Left, Right, Up, Down };
    engine::Ref<engine::Canvas> canvas_;
    Edge pendingEdge_ = Edge::None;
    engine::Vector2 pendingPosition_{0, 0};
    long pendingFrame_ = -1;
};
