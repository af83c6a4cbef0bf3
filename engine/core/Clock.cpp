/*
 * Supplies wall-clock and real time, each from the system or from a value fixed by hand. Wall time
 * travels as milliseconds since the Unix epoch, and calendar fields are worked out from that
 * number by integer arithmetic, with the zone offset added before the split for local time. The
 * fixed instant and the fixed zone are independent, so either can be set alone. One mutex guards
 * the fixed values of both clocks; it is not recursive, so it must be released before calling
 * another method that takes it.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace {

std::mutex gClockMutex;
std::optional<std::int64_t> gFixedMs;
std::optional<int> gFixedOffset;
std::string gFixedZoneName;

std::atomic<bool> gRealFrozen{false};
double gRealNow = 0;

// Days since 1970-01-01 for a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime FromEpochMs(std::int64_t ms) {
    // Both divisions round down, not towards zero, so times before 1970 keep non-negative
    // remainders. For ms = -1, secs is -1, milli 999, days -1 and rem 86399, which reads
    // 1969-12-31 23:59:59.999.
    std::int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    int milli = static_cast<int>(ms - secs * 1000);
    std::int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    std::int64_t rem = secs - days * 86400;
    DateTime dt;
    dt.hour = static_cast<int>(rem / 3600);
    dt.minute = static_cast<int>((rem % 3600) / 60);
    dt.second = static_cast<int>(rem % 60);
    dt.millisecond = milli;
    // civil from days
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    y += (m <= 2);
    dt.year = static_cast<int>(y);
    dt.month = static_cast<int>(m);
    dt.day = static_cast<int>(d);
    // Adding 11 keeps the sum positive for days before 1970: day -1 gives (-1 + 11) % 7 = 3, a
    // Wednesday.
    dt.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    dt.dayOfYear = static_cast<int>(days - DaysFromCivil(dt.year, 1, 1)) + 1;
    return dt;
}

// The offset belongs to the given instant, so daylight saving is counted when it applies then.
int SystemOffsetAt(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

std::int64_t WallClock::NowUnixMs() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        if (gFixedMs) return *gFixedMs;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime WallClock::UtcNow() { return ToUtc(NowUnixMs()); }
DateTime WallClock::LocalNow() { return ToLocal(NowUnixMs()); }

int WallClock::UtcOffsetSeconds() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        if (gFixedOffset) return *gFixedOffset;
    }
    // Runs after the lock is released, because NowUnixSeconds takes the same mutex through
    // NowUnixMs.
    return SystemOffsetAt(NowUnixSeconds());
}

std::string WallClock::ZoneName() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        // The offset decides whether a zone is fixed, so a fixed zone with an empty name returns
        // that empty name.
        if (gFixedOffset) return gFixedZoneName;
    }
    std::time_t t = static_cast<std::time_t>(NowUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_zone ? local.tm_zone : "";
}

DateTime WallClock::ToUtc(std::int64_t unixMs) { return FromEpochMs(unixMs); }

DateTime WallClock::ToLocal(std::int64_t unixMs) {
    int offset;
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        offset = gFixedOffset ? *gFixedOffset : SystemOffsetAt(unixMs / 1000);
    }
    // The shifted instant is split as if it were UTC, which yields the local fields. With an
    // offset of 3600, 0 ms reads 01:00 on 1970-01-01.
    return FromEpochMs(unixMs + static_cast<std::int64_t>(offset) * 1000);
}

std::int64_t WallClock::FromUtc(const DateTime& utc) {
    std::int64_t days = DaysFromCivil(utc.year, static_cast<unsigned>(utc.month), static_cast<unsigned>(utc.day));
    return ((days * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second) * 1000) + utc.millisecond;
}

// Reads the fields as UTC, then takes the offset away. With a fixed zone this exactly undoes
// ToLocal.
std::int64_t WallClock::FromLocal(const DateTime& local) {
    std::int64_t asUtc = FromUtc(local);
    int offset;
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        offset = gFixedOffset ? *gFixedOffset : SystemOffsetAt(asUtc / 1000);
    }
    return asUtc - static_cast<std::int64_t>(offset) * 1000;
}

void WallClock::Set(std::int64_t unixMs) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gFixedMs = unixMs;
}

void WallClock::SetZone(int utcOffsetSeconds, const std::string& name) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gFixedOffset = utcOffsetSeconds;
    gFixedZoneName = name;
}

void WallClock::Advance(std::int64_t ms) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // Does nothing while the wall clock follows the system.
    if (gFixedMs) *gFixedMs += ms;
}

void WallClock::UseSystem() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gFixedMs.reset();
    gFixedOffset.reset();
    gFixedZoneName.clear();
}

bool WallClock::IsFixed() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // Reports the instant only; a zone fixed by SetZone does not count.
    return gFixedMs.has_value();
}

double RealClock::Now() {
    if (gRealFrozen.load()) {
        std::lock_guard<std::mutex> lock(gClockMutex);
        return gRealNow;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::Freeze(double start) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // The start value is stored before the flag goes up, and Now reads it under the same mutex, so
    // a reader that sees the flag gets this start or a later value.
    gRealNow = start;
    gRealFrozen = true;
}

void RealClock::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // Shows in Now only while frozen. A later Freeze overwrites whatever was added before it.
    gRealNow += seconds;
}

void RealClock::UseSystem() { gRealFrozen = false; }
bool RealClock::IsFrozen() { return gRealFrozen.load(); }

}  // namespace engine
