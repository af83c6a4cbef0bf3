/*
 * Turns the model by the horizontal mouse axis while IsDown is set, from the frame after the press
 * until release.
 */
#include "ui/widgets/SkinModelDrag.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"

void SkinModelDrag::OnPointerDown(engine::PointerEventData&) {
    IsDown = true;
    pressFrame_ = engine::Time::frameCount();
}

void SkinModelDrag::Update() {
    if (!IsDown || engine::Time::frameCount() == pressFrame_) return;
    // Degrees: dragging right turns the model to the left, as if pushed round.
    const float turn = -(engine::Input::GetAxis("Mouse X") * ConstantDefine::SkinModelRotSensitivity);
    // An axis value of 0.5 with a sensitivity of 10 would give -5 degrees for this frame.
    if (turn != 0.f) transform()->Rotate({0, turn, 0});
}

ENGINE_REGISTER_COMPONENT(SkinModelDrag, engine::Component) {}
