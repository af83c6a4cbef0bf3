#pragma once
// The tutorial of the first level.
#include "engine/scene/Component.h"

class GuideController : public engine::Component {
public:
    // True while the tutorial runs.
    static inline bool RunningGuide = false;
};
