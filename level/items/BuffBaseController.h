#pragma once
#include <vector>

#include "level/buffs/BuffBase.h"
#include "level/items/ItemBaseController.h"

// A pickup that starts a timed buff (tag "Buff").
class BuffBaseController : public ItemBaseController {
public:
    float Duration = 0;  // seconds; negative = endless
    float Interval = 0;  // seconds between ticks
    std::vector<::BuffType> RejectBuffTypeList;  // no effect while the runner has one of these
    ::BuffType BuffType = ::BuffType::GainWeight;

    ::BuffType GetBuffType() const { return BuffType; }
};

// A love or hate buff pickup (types 0 and 1).
class GraduallyChangeWeight : public BuffBaseController {
public:
    float ChangeWeightNumber = 0;

    void Awake() override;
    void OnDestroy() override;
};

// An automatic-throw buff pickup (type 2); it never stays in a scene once started.
class GraduallyShoot : public BuffBaseController {
public:
    void Awake() override;
    void Start() override;
};
