/*
 * Parses and blends colours and converts between Euler angles in degrees and quaternions. Euler
 * and EulerAngles must keep the same axis order to undo each other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

bool Color::TryParseHtml(const std::string& text, Color& out) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // Length and digits are all checked before out is written. "#FF8000" gives r = 1, g = 128 /
    // 255, b = 0 and, with no fourth pair, a = 1.
    if (s.size() != 6 && s.size() != 8) return false;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    auto byte = [&](int i) { return static_cast<float>(std::strtol(s.substr(i * 2, 2).c_str(), nullptr, 16)) / 255.f; };
    out.r = byte(0);
    out.g = byte(1);
    out.b = byte(2);
    out.a = s.size() == 8 ? byte(3) : 1.f;
    return true;
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

Quaternion Euler(const Vector3& degrees) {
    Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of Euler above (y * x * z order); angles in [0, 360).
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart.
        // The whole turn goes to y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        // Keeps a tiny negative angle from reading as almost 360.
        if (r >= 359.9995f) r = 0;
        return r;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace math
}  // namespace engine
