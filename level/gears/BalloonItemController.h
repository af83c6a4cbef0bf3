#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/BaseController.h"

// A balloon carrying an item that drops onto the track when a bag bursts it.
class BalloonItemController : public NoncentralBaseController {
public:
    float Height = 0;
    std::shared_ptr<engine::Prefab> ItemPrefab;
    bool IsShowEffect = false;
    engine::Ref<engine::Transform> ClothPoint;
    engine::Ref<engine::GameObject> ClothObj;

    void Awake() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
};

// Drops a released item straight down onto the track (layer, solid collider, gravity, and
// every rotation and the x and z positions frozen).
void DropItem(engine::GameObject* item, int layer);
