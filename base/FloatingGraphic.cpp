/*
 * Moves a UI element with the pointer and docks it against the nearest edge of its parent
 * rectangle. Start looks up the canvas on the root, whose scale OnDrag needs, and calls Snap. Snap
 * only stores a target position and edge; Update applies them on a later frame, then runs the
 * callback for that edge.
 */
#include "base/FloatingGraphic.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

void FloatingGraphic::Start() {
    engine::Transform* root = transform()->root();
    canvas_ = root ? root->gameObject()->GetComponent<engine::Canvas>() : nullptr;
    Snap();
}

void FloatingGraphic::OnDrag(engine::PointerEventData& e) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // Without a canvas on the root there is no scale to divide by: the element stays put.
    if (!rect || !canvas_ || e.delta == engine::Vector2(0, 0)) return;
    const float scale = canvas_->scaleFactor();
    // Rejects a zero scale, which cannot be divided by, and a negative one, which would reverse
    // the drag. At scale 2, a delta of 10 moves the element 5 units.
    if (scale <= 0) return;
    rect->SetAnchoredPosition(rect->anchoredPosition() + e.delta / scale);
}

void FloatingGraphic::Snap() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    auto* parent = transform()->parent() ? dynamic_cast<engine::RectTransform*>(transform()->parent()) : nullptr;
    if (!rect || !parent) return;
    const float w = parent->rect().width, h = parent->rect().height;
    const engine::Vector2 p = rect->anchoredPosition();
    // Edges lie half the parent's size from zero, shifted by the offsets. With width 800, height
    // 600, zero offsets and p (-300, 100), left is 100 away and up 200, so left wins.
    const engine::Vector2 left(offset.x - w / 2, p.y), right(w / 2 + offset.z, p.y);
    const engine::Vector2 up(p.x, h / 2 + offset.y), down(p.x, offset.w - h / 2);
    const bool isLeft = p.x <= 0, isDown = p.y <= 0;
    const engine::Vector2 horizontal = isLeft ? left : right;
    const engine::Vector2 vertical = isDown ? down : up;
    // A tie goes to the horizontal edge.
    if (glm::length(horizontal - p) <= glm::length(vertical - p)) {
        pendingPosition_ = horizontal;
        pendingEdge_ = isLeft ? Edge::Left : Edge::Right;
    } else {
        pendingPosition_ = vertical;
        pendingEdge_ = isDown ? Edge::Down : Edge::Up;
    }
    pendingFrame_ = engine::Time::frameCount();
}

void FloatingGraphic::Update() {
    if (pendingEdge_ == Edge::None || engine::Time::frameCount() <= pendingFrame_) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    const Edge edge = pendingEdge_;
    // Cleared before the callback runs, so a Snap made from inside it stays queued for a later
    // frame.
    pendingEdge_ = Edge::None;
    if (!rect) return;
    rect->SetAnchoredPosition(pendingPosition_);
    const std::function<void(engine::RectTransform*)>* callback = nullptr;
    switch (edge) {
        case Edge::Left: callback = &OnAdhereLeft; break;
        case Edge::Right: callback = &OnAdhereRight; break;
        case Edge::Up: callback = &OnAdhereUp; break;
        case Edge::Down: callback = &OnAdhereDown; break;
        case Edge::None: break;
    }
    if (callback && *callback) (*callback)(rect);
}

ENGINE_REGISTER_COMPONENT(FloatingGraphic, engine::Component) { t.Field("offset", &FloatingGraphic::offset); }
