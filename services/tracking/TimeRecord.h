#pragma once
// A stopwatch for the partner tracker's level and background times. It runs on the
// monotonic real-time clock, so a change of the wall clock does not bend a measured time.
#include "engine/core/Clock.h"

class TimeRecord {
public:
    // Real-clock seconds of the last start; 0 until first started.
    double time = 0;
    // Accumulated seconds.
    double totalSeconds = 0;

    void StartRecord() { time = engine::RealClock::Now(); }
    double GetTime() const { return engine::RealClock::Now() - time; }
    // Adds the time since the last start to the total, then starts again.
    void RecordTime() {
        totalSeconds += GetTime();
        StartRecord();
    }
    void ResetRecordTime() { totalSeconds = 0; }
    double GetRecordTime() const { return totalSeconds; }
};
