/*
 * Writes the wall clock as decimal text, reads it back strictly, and finds local midnight to
 * compare it with.
 */
#include "services/china/StoredTime.h"

#include <charconv>

#include "engine/core/Clock.h"

std::string StoredTime::NowText() { return std::to_string(engine::WallClock::NowUnixMs()); }

std::optional<std::int64_t> StoredTime::Parse(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Trailing characters, as in "12a", and values too large for 64 bits are refused, not cut
    // short.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::int64_t StoredTime::TodayMidnightMs() {
    engine::DateTime today = engine::WallClock::LocalNow();
    today.hour = today.minute = today.second = today.millisecond = 0;
    return engine::WallClock::FromLocal(today);
}
