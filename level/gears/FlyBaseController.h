#pragma once
#include <vector>

#include "level/gears/BaseController.h"

// Base of the flying reward gears, which keep ahead of the player waypoint by waypoint.
// Its creation removes the gear's parent: no flying gear ever takes part in play.
class FlyBaseController : public BaseController {
public:
    std::vector<engine::Ref<engine::Transform>> Points;
    engine::Ref<engine::Transform> Player;
    bool IsFlyingToNext = false;
    int CurrentPointIndex = 0;

    void Awake() override;
    virtual void CheckPlayerDistance();
};
