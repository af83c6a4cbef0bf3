#pragma once
#include "engine/scene/Component.h"

// An onlooker that keeps facing the player's runner until the result cut-scene stops it.
class SpectatorController : public engine::Component {
public:
    engine::Ref<engine::Transform> Player;
    bool IsOverLookAt = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
