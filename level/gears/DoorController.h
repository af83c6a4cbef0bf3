#pragma once
#include "level/gears/ToggleGearController.h"

// A door beside the track that swings open (good) or stays shut (bad).
class DoorController : public ToggleGearController {
public:
    engine::Quaternion TargetRot{1, 0, 0, 0};
    float RotSpeed = 7;
    engine::Ref<engine::Transform> RotNode;

    void Awake() override;
    void Start() override;
    void Update() override;
    void DoChangeColor() override;
};
