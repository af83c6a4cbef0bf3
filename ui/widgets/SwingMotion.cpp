/*
 * Moves its object along a triangle wave, advancing only while the Animation plays.
 */
#include "ui/widgets/SwingMotion.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

// The x offset is measured from this resting place, so it must be read before the first swing.
void SwingMotion::Start() { originX_ = transform()->localPosition().x; }

void SwingMotion::Update() {
    auto* animation = GetComponent<engine::Animation>();
    if (!animation || !animation->isPlaying() || period <= 0) return;
    // Wraps the phase into one period: with period 2, 1.9 plus 0.3 becomes 0.2.
    phase_ = std::fmod(phase_ + engine::Time::deltaTime(), period);
    // A triangle wave: -1 at the start, +1 at half the period, back to -1.
    const float t = phase_ / period;
    // A quarter of the way gives 0, half gives 1 and three quarters gives 0 again.
    const float wave = t < 0.5f ? -1 + 4 * t : 3 - 4 * t;
    if (axis == Axis::RotationZ) {
        transform()->SetLocalEulerAngles({0, 0, -amplitude * wave});
    } else {
        engine::Vector3 p = transform()->localPosition();
        transform()->SetLocalPosition({originX_ + amplitude * wave, p.y, p.z});
    }
}

ENGINE_REGISTER_COMPONENT(SwingMotion, engine::Component) {
    t.Field("axis", &SwingMotion::axis).Field("amplitude", &SwingMotion::amplitude).Field("period", &SwingMotion::period);
}
