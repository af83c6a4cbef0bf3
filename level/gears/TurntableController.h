#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/BaseController.h"

// A turntable holding food that turns to the other side on a hit; its state says whether
// the food is good, its side who gets it.
class TurntableController : public NoncentralBaseController {
public:
    std::shared_ptr<engine::Prefab> FoodPrefab;
    float RotOffsetY = 0;
    bool IsShowEffect = false;
    engine::Ref<engine::Transform> RotNode;
    engine::Ref<engine::Transform> FoodNode;
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;
    engine::Quaternion TargetRot{1, 0, 0, 0};
    float RotSpeed = 7;

    void Awake() override;
    void Update() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void ChangeState();
    void ChangeMark();
};
