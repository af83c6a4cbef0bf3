#pragma once
// Turns the primary pointer (engine::Input) into UI events each frame, before Update:
// it hit-tests the pointer against the raycast targets from the top drawn one down (higher
// sorting order first, then the later one in drawing order) and delivers down, up, click,
// enter, exit, begin-drag, drag and end-drag to the nearest object up the hierarchy that
// handles them. A click is a press and a release over the same handler without a drag in
// between. Disabling the component (or its object) switches the events off.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
public:
    ~EventSystem() override;

    // The first enabled event system on an active object, or null.
    static EventSystem* current();

    // Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px < 0 ? 0 : px; }

    // Everything under a screen point that accepts the pointer, top first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    bool IsPointerOverGameObject() const;
    const PointerEventData& pointer() const { return pointer_; }

    // One step of pointer processing; the frame loop runs it in the PreUpdate phase.
    void Process();

    static void Reflect(TypeBuilder<EventSystem>& t);
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEnterExit(GameObject* newEnter);
    void Press(GameObject* over, const RaycastResult& hit);
    void Release(GameObject* over);
    void Drag();

    int pixelDragThreshold_ = 10;
    int token_ = -1;
    bool hasPosition_ = false;
    PointerEventData pointer_;
};

}  // namespace engine
