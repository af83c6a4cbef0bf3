/*
 * Advances the frame clocks and measures real time from a start point.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace engine {

namespace {
// Negative means no start is taken yet; the first read or Reset takes it.
double gStartReal = -1;
}

double Time::realtimeSinceStartup() {
    if (gStartReal < 0) gStartReal = RealClock::Now();
    return RealClock::Now() - gStartReal;
}

void Time::Advance(float dt) {
    if (dt < 0) dt = 0;
    unscaledDelta_ = dt;
    // Only scaled time is capped: at scale 1, a 0.5 s frame adds 1/3 to time_ but 0.5 to
    // unscaledTime_.
    delta_ = std::min(dt, 1.f / 3.f) * timeScale_;
    time_ += delta_;
    unscaledTime_ += dt;
    ++frameCount_;
}

void Time::SetFixedPhase(bool inFixed, double) { inFixed_ = inFixed; }

void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    timeScale_ = 1;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    inFixed_ = false;
    gStartReal = RealClock::Now();
}

}  // namespace engine
