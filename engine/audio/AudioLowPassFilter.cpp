/*
 * Holds the clamped cutoff and resonance of a filter component and registers both fields for
 * reflection; AudioSource::SyncVoices reads them from the object and passes them on to the
 * backend.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include <algorithm>

namespace engine {

void AudioLowPassFilter::SetCutoffFrequency(float hz) { cutoffFrequency_ = std::clamp(hz, 10.f, 22000.f); }
void AudioLowPassFilter::SetLowpassResonanceQ(float q) { lowpassResonanceQ_ = std::clamp(q, 1.f, 10.f); }

void AudioLowPassFilter::Reflect(TypeBuilder<AudioLowPassFilter>& t) {
    t.Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency_).Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ_);
}

ENGINE_REGISTER_COMPONENT(AudioLowPassFilter, Component) { AudioLowPassFilter::Reflect(t); }

}  // namespace engine
