#pragma once
#include "level/gears/BaseController.h"

// A door beside the track that swings open (good) or stays shut (bad).
class DoorController : public NoncentralBaseController {
public:
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;
    engine::Quaternion TargetRot{1, 0, 0, 0};
    float RotSpeed = 7;
    engine::Ref<engine::Transform> RotNode;

    void Awake() override;
    void Start() override;
    void Update() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void DoChangeColor();
    void DoChangeColorOverturn();
    void ChangeMark() { DoChangeColor(); }
    void ChangeState();
};
