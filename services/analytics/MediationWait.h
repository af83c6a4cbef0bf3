#pragma once
// The analytics wrappers start their SDKs once the ad mediation SDK is ready: tested at
// once, then every second of scaled time, with the wrapper's line logged at each test that
// finds it not ready. ready runs then. allowed (when given) runs once the user's analytics
// choice is settled and allows it, tested every second from then on: an SDK that sends data
// never starts before that, and starts later in the run if the user changes their mind.
#include <functional>
#include <string>

#include "engine/scene/Routine.h"

namespace analytics {

engine::Routine WaitForMediation(std::string delayLine, std::function<void()> ready, std::function<void()> allowed = {});

}  // namespace analytics
