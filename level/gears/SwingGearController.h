#pragma once
#include "level/gears/ToggleGearController.h"

// A side gear whose rotating node carries something over one lane and swings it over the
// other on a hit (handrails, turntables): its side changes, its state stays.
class SwingGearController : public ToggleGearController {
public:
    engine::Ref<engine::Transform> RotNode;
    engine::Quaternion TargetRot{0, 0, 0, 0};
    float RotSpeed = 7;

    void Update() override;

protected:
    // Finds the rotating node and the marks; a gear on a side turns its node there at once.
    void SetUpSwing(const char* rotPath);
    // Changes sides (a neutral gear stays) and aims the node at the new side.
    void SwapSide();
};
