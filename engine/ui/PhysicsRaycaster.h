#pragma once
// Put on an object with a camera, it makes the 3D colliders that camera sees pointer
// targets: the event system hits them through the camera after every canvas hit, nearest
// first, limited to the event mask's layers and the camera's far plane.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class PhysicsRaycaster : public Component {
public:
    int eventMask() const { return eventMask_; }
    void SetEventMask(int mask) { eventMask_ = mask; }
    static void Reflect(TypeBuilder<PhysicsRaycaster>& t);
    // The enabled raycasters on active objects, in creation order (kept as they come and go,
    // so the event system does not search the world each frame).
    static std::vector<PhysicsRaycaster*> allEnabled();

    ~PhysicsRaycaster() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int eventMask_ = -1;
};

}  // namespace engine
