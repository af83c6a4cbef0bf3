#pragma once
// Instants the China-edition widgets keep as text in the preferences: Unix milliseconds in
// decimal, read from the engine's wall clock.
#include <cstdint>
#include <optional>
#include <string>

class StoredTime {
public:
    static std::string NowText();
    // nullopt for anything but decimal digits (an optional leading '-').
    static std::optional<std::int64_t> Parse(const std::string& text);
    // Unix milliseconds of the start of today, local time.
    static std::int64_t TodayMidnightMs();
};
