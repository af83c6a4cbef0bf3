#pragma once
#include "level/gears/SwingGearController.h"

// A handrail whose pole reaches over one lane (with food on it, or a bar that costs love)
// and swings to the other on a hit; its marks follow its side.
class HandrailController : public SwingGearController {
public:
    void Awake() override;
    void ChangeState() override;
};
