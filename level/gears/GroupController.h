#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/ToggleGearController.h"

// A carpet that swaps its good food for bad and back on a hit.
class GroupController : public ToggleGearController {
public:
    int Count = 1;
    std::shared_ptr<engine::Prefab> BeneficialFoodPrefab;
    std::shared_ptr<engine::Prefab> HarmfulFoodPrefab;
    float RotOffsetY = 0;
    bool IsSkew = false;
    bool IsShowEffect = false;
    engine::Ref<engine::Transform> CarpetNode;
    engine::Ref<engine::Transform> FoodNode;
    engine::Ref<engine::Transform> BlanketNode;
    engine::Ref<engine::Transform> BeneficialFoodNode;
    engine::Ref<engine::Transform> HarmfulFoodNode;

    void Awake() override;
    void DoChangeColor() override;
    void DoChangeColorOverturn() override;

private:
    // Marks and food of the good (or the bad) state, with the eat effect over the food shown.
    void ShowGood(bool good);
};
