#pragma once
// The wall clock (local time, UTC, zone) and the real-time clock used for time-outs.
// Both read the system by default; tests fix them.
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
    int dayOfYear = 1;  // 1-based
};

class WallClock {
public:
    // Milliseconds since the Unix epoch, UTC.
    static std::int64_t NowUnixMs();
    static std::int64_t NowUnixSeconds() { return NowUnixMs() / 1000; }
    static DateTime UtcNow();
    static DateTime LocalNow();
    // Local zone's offset from UTC in seconds at the current instant, and its name.
    static int UtcOffsetSeconds();
    static std::string ZoneName();

    static DateTime ToUtc(std::int64_t unixMs);
    static DateTime ToLocal(std::int64_t unixMs);
    static std::int64_t FromLocal(const DateTime& local);
    static std::int64_t FromUtc(const DateTime& utc);

    // Tests: fix the instant and the zone (offset in seconds, no daylight saving).
    static void Set(std::int64_t unixMs);
    static void SetZone(int utcOffsetSeconds, const std::string& name);
    static void Advance(std::int64_t ms);
    static void UseSystem();
    static bool IsFixed();
};

class RealClock {
public:
    // Seconds on a monotonic clock.
    static double Now();
    // Tests: freeze the clock and move it by hand.
    static void Freeze(double start = 0);
    static void Advance(double seconds);
    static void UseSystem();
    static bool IsFrozen();
};

}  // namespace engine
