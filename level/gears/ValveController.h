#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Prefab.h"
#include "level/gears/BaseController.h"

namespace engine {
class Rigidbody;
}

// A valve whose rail tips its food onto the track on the first hit.
class ValveController : public BaseController {
public:
    std::shared_ptr<engine::Prefab> FoodPrefab;
    int Count = 6;
    engine::Ref<engine::Transform> RailNode;
    engine::Ref<engine::Transform> ObjectNode;
    bool IsHit = false;
    std::vector<engine::Ref<engine::Rigidbody>> RigidList;

    void Awake() override;
    void ShowFunction() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
};
