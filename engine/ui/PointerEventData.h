#pragma once
// What a pointer event carries. Positions are screen pixels from the lower-left corner.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition{0, 0};
    int sortingOrder = 0;
    // Draw position among all graphics (higher is drawn later, so on top).
    int depth = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position{0, 0};
    // Movement since the previous frame.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // A handler may set this to tell the others the event was taken.
    bool used = false;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects the pointer is over, from the hit object up to the first shared ancestor.
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    void Use() { used = true; }
};

}  // namespace engine
