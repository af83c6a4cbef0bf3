#pragma once
// The game's random source: seedable, so rules that roll dice can be tested.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max] inclusive.
    static float Range(float min, float max);
    // [0, 1]
    static float value();
};

}  // namespace engine
