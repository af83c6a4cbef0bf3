#pragma once
#include "level/gears/BaseController.h"

// A glass wall that blocks throws (and the rival's aim) until a bag breaks it.
class GlassWallController : public BaseController {
public:
    float Width = 1;
    float Height = 1;

    void Awake() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
};
