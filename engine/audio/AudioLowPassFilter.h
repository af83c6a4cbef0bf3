#pragma once
// Filters every source on its object: frequencies above the cutoff are rolled off.
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class AudioLowPassFilter : public Component {
public:
    // Hz, 10 .. 22000.
    float cutoffFrequency() const { return cutoffFrequency_; }
    void SetCutoffFrequency(float hz);
    float lowpassResonanceQ() const { return lowpassResonanceQ_; }
    void SetLowpassResonanceQ(float q);

    static void Reflect(TypeBuilder<AudioLowPassFilter>& t);

private:
    float cutoffFrequency_ = 5000;
    float lowpassResonanceQ_ = 1;
};

}  // namespace engine
