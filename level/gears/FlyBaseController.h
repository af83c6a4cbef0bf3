#pragma once
#include <functional>
#include <vector>

#include "level/gears/BaseController.h"
#include "services/ads/AdsManager.h"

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

protected:
    // A hit's offer: the game stands still (time scale 0) while a rewarded video of the type
    // plays; every answer lets it run again, a reward not earned shows the failure toast,
    // and an earned one runs onGranted while the gear still exists.
    void ShowRewardVideo(AdsManager::ERewardVideoType type, std::function<void()> onGranted);
};
