#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/ToggleGearController.h"

// A lifter carrying a food item: the good state brings good food down to the runner and
// lifts bad food away.
class LifterController : public ToggleGearController {
public:
    std::shared_ptr<engine::Prefab> FoodPrefab;
    engine::Ref<engine::Transform> UpPos;
    engine::Ref<engine::Transform> DownPos;
    engine::Vector3 TargetPos{0, 0, 0};
    float MoveSpeed = 10;
    bool IsGoodItem = false;

    void Awake() override;
    void Update() override;
    void DoChangeColor() override;
};
