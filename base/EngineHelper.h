#pragma once
// Scene-object lookups and template copies, 2D geometry, fast math, colour and layer
// helpers, mesh-collider merging and world bounds. Static members only; main thread (the
// scene parts).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// An axis-aligned box in world space.
struct Bounds {
    engine::Vector3 center{0, 0, 0};
    engine::Vector3 size{0, 0, 0};

    engine::Vector3 min() const { return center - size * 0.5f; }
    engine::Vector3 max() const { return center + size * 0.5f; }
    static Bounds MinMax(const engine::Vector3& mn, const engine::Vector3& mx) { return {(mn + mx) * 0.5f, mx - mn}; }
    void Encapsulate(const Bounds& other);
};

class EngineHelper {
public:
    // A ring of points (OptimizePolygon's working list).
    struct Vector2Node {
        engine::Vector2 point{0, 0};
        Vector2Node* next = nullptr;
    };

    // sin(k degrees) for k = 0..359, rounded to 5 decimal places.
    static const std::array<float, 360>& s_sin_values();

    // --- scene objects ---
    static engine::GameObject* FindSceneObjectByName(const engine::GameObject* parent, const std::string& name);
    // The direct children first, then depth first child by child.
    static engine::GameObject* FindSceneObjectByNameInAllChildren(const engine::GameObject* parent, const std::string& name);
    template <class T>
    static T* FindComponent(const engine::GameObject* go, const std::string& name) {
        engine::GameObject* found = FindSceneObjectByNameInAllChildren(go, name);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // A copy of the template at that resource path; null (one logged line) when missing.
    static engine::GameObject* InstantiatePrefab(const std::string& prefabFullpath);
    static engine::GameObject* InstantiatePrefab(const std::string& prefabFullpath, engine::Transform* parent);
    static engine::GameObject* InstantiatePrefab(const std::string& prefabFullpath, const engine::Vector3& pos,
                                                 const engine::Quaternion& rotation, engine::Transform* parent);
    static engine::GameObject* InstantiateDump(const std::string& prefabFullPath, engine::Transform* parent) {
        return InstantiatePrefab(prefabFullPath, parent);
    }
    // child under parent at the local origin, unrotated, scale 1 (and on the parent's layer
    // when layerFollowParent).
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* child, bool layerFollowParent);

    // --- 2D geometry ---
    // Nearest point of the segment to point: true with the perpendicular foot inside the
    // segment, false with the nearer end. A segment of one point gives that point.
    static bool ClosestPointOnLine(const engine::Vector2& linePt1, const engine::Vector2& linePt2, const engine::Vector2& point,
                                   engine::Vector2& retPoint, float& d);
    // Degrees from -180 to 180, positive counter-clockwise (3D: on x and z).
    static float CalcIncludedAngle(const engine::Vector2& from, const engine::Vector2& to);
    static float CalcIncludedAngle(const engine::Vector3& from, const engine::Vector3& to);
    // Even-odd rule.
    static bool IsPointInPoly(const engine::Vector2& testPoint, const std::vector<engine::Vector2>& poly);
    // (start - p) x (end - p): 0 on the line, the sign tells the side.
    static float IsPointOnLine(const engine::Vector2& p, const engine::Vector2& start, const engine::Vector2& end);
    // Intersection of the infinite lines p1p2 and p3p4; not finite for parallel lines.
    static engine::Vector2 CalcLineIntersection(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3,
                                                const engine::Vector2& p4);
    // Drops points whose neighbours make a cross product below optimization; none when
    // fewer than three points remain (no polygon is left).
    static void OptimizePolygon(const std::vector<engine::Vector2>& inpoints, std::optional<std::vector<engine::Vector2>>& outpoints,
                                float optimization);

    // World bounds of the object and its active children; empty at the origin for an
    // inactive object.
    static Bounds CalcGamaObjectBoundsInWorld(const engine::GameObject* go);

    // --- math ---
    // A rubber-band clamp: past the range the value gives way by at most bufferFactor x range.
    static float Clamp(float value, float min, float max, float bufferFactor, float damping);
    // Whole degrees only.
    static float HighPerformanceSin(float angle);
    static float HighPerformanceCos(float angle) { return HighPerformanceSin(angle + 90); }
    // Fast inverse square root times the number; 0 for 0 and for negative numbers.
    static float Sqrt(float number);
    // Full saturation and value; the hue wraps into [0, 360).
    static engine::Color Hue2RGB(float hue, float alpha);
    static float RGB2Hue(const engine::Color& color);
    // The mask of the named layers; a name that is no layer adds nothing.
    static int CalcLayer(const std::vector<std::string>& layers);
    // Every active renderer in the object and its children puts its object on the layer.
    static void SetAllRenderersLayer(engine::GameObject* go, const std::string& layerName);
    // The object's renderer materials and those of all descendants get the shader.
    static void SetShader(engine::GameObject* go, const std::string& shader);
    // One mesh collider on target whose mesh holds the triangles of every mesh collider on
    // target and its active children, in target's space; those colliders are destroyed
    // (and the rigid bodies on their objects, when destroyRigidbody). Null without a target.
    static engine::MeshCollider* CombineMeshCollidersToTarget(engine::GameObject* target, bool destroyRigidbody);
};
