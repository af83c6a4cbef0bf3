#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/BaseController.h"

// A carpet that swaps its good food for bad and back on a hit.
class GroupController : public NoncentralBaseController {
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
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;

    void Awake() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void DoChangeColor();
    void DoChangeColorOverturn();
    void ChangeMark() { DoChangeColor(); }
    void ChangeState();
};
