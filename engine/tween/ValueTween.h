/*
 * Reads a start value through a getter, then writes blends of start and end through a setter.
 * Startup fixes both ends, and Apply turns loop time into progress and interpolates. The int
 * overload must stay above the class: lookup for a built-in type finds only what is declared
 * before the template, and would otherwise pick the generic Interpolate.
 */
#pragma once
// A tween of one value reached through a getter and a setter: floats, ints (rounded),
// vectors, colours and rotations (shortest way).
#include <cmath>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

inline int Interpolate(const int& a, const int& b, float e) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * e));
}
inline Color Interpolate(const Color& a, const Color& b, float e) {
    return Color{a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float e) { return glm::slerp(a, b, e); }

template <class T>
T AddRelative(const T& start, const T& by) { return start + by; }
inline Color AddRelative(const Color& s, const Color& by) { return Color{s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a}; }
// Multiplying on the right applies the offset in the start rotation's own axes.
inline Quaternion AddRelative(const Quaternion& s, const Quaternion& by) { return s * by; }

template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endIn_(end) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override {
        start_ = getter_();
        // With a start of 3 and endIn_ of 2, the end is 5 when relative and 2 otherwise.
        end_ = relative ? AddRelative(start_, endIn_) : endIn_;
    }
    void Apply(float loopTime, int loopIndex) override {
        setter_(Interpolate(start_, end_, Progress(loopTime, loopIndex)));
    }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T endIn_;
    T start_{};
    T end_{};
};

// A tween that does nothing but wait (delayed calls, intervals).
class EmptyTween : public TweenCore {
protected:
    void Apply(float, int) override {}
};

}  // namespace engine::tween::detail
