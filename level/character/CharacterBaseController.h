#pragma once
// Base of both runners.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class CharacterBaseController : public engine::Component {
public:
    // The node above the runner that its love bar follows on screen.
    engine::Ref<engine::Transform> ProgressNode;
    float weight = 40.f;

    // The runner's value: love in normal levels, body weight in reward and special levels.
    float GetWeight() const { return weight; }
};
