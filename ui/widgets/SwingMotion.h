#pragma once
// Swings its object back and forth while the Animation on the same object plays: a local
// z rotation (the heaven/hell arrow) or a local x offset (the multiplier wheel's arrow),
// from -amplitude to +amplitude and back once per period, in scaled time. Stopping the
// Animation freezes the object where it stands.
#include "engine/scene/Component.h"

class SwingMotion : public engine::Component {
public:
    enum class Axis { RotationZ = 0, PositionX = 1 };

    Axis axis = Axis::RotationZ;
    float amplitude = 40;  // degrees or canvas units
    float period = 2;      // seconds for a full swing there and back

    void Start() override;
    void Update() override;

private:
    float phase_ = 0;  // seconds into the swing
    float originX_ = 0;
};
