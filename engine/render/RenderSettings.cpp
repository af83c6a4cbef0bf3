/*
 * Computes how much of a colour survives the fog at a distance, and restores the default settings.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float d) {
    if (!fog) return 1;
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // Avoids dividing by zero or less; the fog becomes a hard edge at the end distance.
            if (span <= 0) return d >= fogEndDistance ? 0.f : 1.f;
            // From 0 to 300, distance 75 gives 0.75.
            return std::clamp((fogEndDistance - d) / span, 0.f, 1.f);
        }
        case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * d), 0.f, 1.f);
        case FogMode::ExponentialSquared: return std::clamp(std::exp(-(fogDensity * d) * (fogDensity * d)), 0.f, 1.f);
    }
    return 1;
}

// Repeats the header's initial values, so change both together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogMode = FogMode::Linear;
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1};
}

}  // namespace engine
