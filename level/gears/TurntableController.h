#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/SwingGearController.h"

// A turntable holding food that turns to the other side on a hit; its state says whether
// the food is good, its side who gets it.
class TurntableController : public SwingGearController {
public:
    std::shared_ptr<engine::Prefab> FoodPrefab;
    float RotOffsetY = 0;
    bool IsShowEffect = false;
    engine::Ref<engine::Transform> FoodNode;

    TurntableController() { TargetRot = engine::Quaternion(1, 0, 0, 0); }
    void Awake() override;
    void ChangeState() override;
    // The marks: green when the food is good for the player where it stands now.
    void DoChangeColor() override;
};
