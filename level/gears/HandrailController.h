#pragma once
#include "level/gears/BaseController.h"

// A handrail that swings its pole to the other side on a hit (it uses its side, not its state).
class HandrailController : public NoncentralBaseController {
public:
    engine::Ref<engine::Transform> RotNode;
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;
    // All zeros until a side sets it: a neutral handrail keeps its pole where it is.
    engine::Quaternion TargetRot{0, 0, 0, 0};
    float RotSpeed = 7;

    void Awake() override;
    void Update() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void ChangeState();
};
