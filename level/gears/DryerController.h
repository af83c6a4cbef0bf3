#pragma once
#include "level/gears/BaseController.h"

// A dryer that blows (its trick shown) in the good state.
class DryerController : public NoncentralBaseController {
public:
    bool IsSkew = false;
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;
    engine::Ref<engine::GameObject> TrickNode;

    void Awake() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void ChangeMark();
    void ChangeState();
};
