#pragma once
#include "engine/scene/Component.h"

// A glass pane of the extend run that shatters under bags while the run is on.
class GlassMarkController : public engine::Component {
public:
    engine::Ref<engine::GameObject> GlassWallNode;
    engine::Ref<engine::GameObject> BreakAniNode;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
