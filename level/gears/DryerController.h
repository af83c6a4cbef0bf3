#pragma once
#include "level/gears/ToggleGearController.h"

// A dryer that blows (its trick shown) in the good state.
class DryerController : public ToggleGearController {
public:
    bool IsSkew = false;
    engine::Ref<engine::GameObject> TrickNode;

    void Awake() override;
    // The marks, and the trick shown in the good state.
    void DoChangeColor() override;
};
