#pragma once
// Small scene helpers of the level flow.
#include "engine/scene/Component.h"

class PBase : public engine::Component {
public:
    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }
    virtual void SuperAwake() {}
    virtual void SuperStart() {}
    // Stops every sound effect with a fade-out.
    virtual void SuperDestroy();
};

// Removes its object RemoveTime seconds after it appeared (effects).
class ParticleAutoRemove : public engine::Component {
public:
    float RemoveTime = 2;  // seconds
    float CurrentTime = 0;
    void Update() override;
};

class AdjustPointController : public engine::Component {
public:
    engine::Ref<engine::Transform> AdjustPointNode;
};
