#pragma once
// Lets the player turn a shop preview model: while the pointer that pressed the model is
// held, each frame's horizontal pointer movement turns it about its own vertical axis.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

class SkinModelDrag : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    bool IsDown = false;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override { IsDown = false; }
    void Update() override;

private:
    // The press frame's pointer movement is the jump to the press point, not a drag.
    long pressFrame_ = -1;
};
