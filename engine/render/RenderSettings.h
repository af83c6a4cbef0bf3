#pragma once
// Scene-wide drawing values: distance fog (linear between start and end, in world units)
// and the ambient light. Read by the renderer each frame.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline float fogDensity = 0.01f;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // Fog factor at a distance: 1 clear, 0 fully fogged.
    static float FogFactor(float distance);
    static void Reset();
};

}  // namespace engine
