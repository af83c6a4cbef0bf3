#pragma once
// The analytics wrappers start their SDKs once the ad mediation SDK is ready: tested at
// once, then every second of scaled time, with the wrapper's line logged at each test that
// finds it not ready.
#include <functional>
#include <string>

#include "engine/scene/Routine.h"

namespace analytics {

engine::Routine WaitForMediation(std::string delayLine, std::function<void()> ready);

}  // namespace analytics
