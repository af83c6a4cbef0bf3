#pragma once
#include "level/gears/BaseController.h"

// A two-state side gear with a green and a red mark (doors, dryers, lifters, carpets, and
// through SwingGearController handrails and turntables). A hit counts by side, plays the
// hit sound, changes the gear's state and shows the hit effect.
class ToggleGearController : public NoncentralBaseController {
public:
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;

    void CollisionEnterFunc(const engine::Collision& collision) override;
    // Shows the state: the marks, and whatever the gear moves with them.
    virtual void DoChangeColor() { SetMarks(GreenNode, RedNode, State == MarkState::Beneficial); }
    // The display with green and red swapped.
    virtual void DoChangeColorOverturn();
    void ChangeMark() { DoChangeColor(); }
    // A hit's change: flips the state and shows it.
    virtual void ChangeState();

protected:
    // Finds the gear's own children "Green" and "Red".
    void FindMarks();
};
