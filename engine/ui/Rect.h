/*
 * Stores one corner and a size and derives the other edges on demand, so changing x or y moves the
 * whole rectangle.
 */
#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges included.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
    // The corners are not sorted: mn must be the lower-left one, or the size turns negative. (10,
    // 20) and (40, 60) give width 30 and height 40.
    static Rect MinMax(const Vector2& mn, const Vector2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

}  // namespace engine
