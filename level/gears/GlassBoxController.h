#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Prefab.h"
#include "level/GameLogic.h"
#include "level/gears/BaseController.h"

// A glass box holding food; a hit breaks it and the food falls free.
class GlassBoxController : public NoncentralBaseController {
public:
    std::vector<std::shared_ptr<engine::Prefab>> FoodPrefabList;
    engine::Ref<engine::Transform> ObjectNode;
    std::vector<engine::Ref<engine::GameObject>> FoodList;

    void Awake() override;
    void OnDestroy() override;
    void ShowFunction() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    // A box on the player's side hides its food when a heaven/hell mode starts.
    void OnChangeLevel(LevelChangeType type);
};
