/*
 * Holds the flight's scene settings beside the running values that the hit callback sets and
 * Update uses up.
 */
#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/FlyBaseController.h"

namespace engine {
class Animator;
}

// A flying box that drops coins for a rewarded video (removed at creation).
class AerocraftController : public FlyBaseController {
public:
    std::shared_ptr<engine::Prefab> DragPrefab;
    int CoinRate = 20;
    float Height = 0;
    float FlySpeed = 10;
    float FlyDistance = 20;
    float DropInterval = 0.5f;
    float CurrentTime = 0;
    bool StartFly = false;
    // World z that ends the flight, taken when the callback runs: from z 10 with FlyDistance 20 it
    // is 30.
    float TargetZ = 0;
    engine::Ref<engine::Transform> DargPoint;
    engine::Ref<engine::Animator> BoxAni;

    void Awake() override;
    void Update() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
};
