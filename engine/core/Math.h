#pragma once
// Vector, quaternion and colour types shared by the engine and the game.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <string>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves out untouched on bad text.
    static bool TryParseHtml(const std::string& text, Color& out);
};

Color Lerp(const Color& a, const Color& b, float t);

namespace math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
// Rotation from Euler angles in degrees, applied z, then x, then y (the game's convention).
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);
float Clamp01(float v);
float Lerp(float a, float b, float t);
}  // namespace math

}  // namespace engine
