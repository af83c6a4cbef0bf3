#pragma once
// A directional light: it shines along its transform's forward. The scene is lit by the
// first enabled one on an active object (by creation) plus the ambient light of the render
// settings; without one, a soft light from above and in front stands in.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1;

    static Light* main();
};

}  // namespace engine
