/*
 * Offers stateless helpers for scene objects, plane geometry, quick maths, colours, layers, world
 * bounds and collider merging. The one thing kept between calls is a sine table, built on first
 * use and only read afterwards. The scene helpers start at the object they are given and work down
 * its children, two of them by recursion. A null object ends them early, so callers have to check
 * what comes back.
 */
#include "base/EngineHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Prefab.h"

using engine::Vector2;
using engine::Vector3;

void Bounds::Encapsulate(const Bounds& other) {
    *this = MinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

const std::array<float, 360>& EngineHelper::s_sin_values() {
    static const std::array<float, 360> table = [] {
        std::array<float, 360> t{};
        // Rounding removes the error of a binary pi: entry 180 is exactly 0, where std::sin alone
        // gives about 1.2e-16.
        for (int k = 0; k < 360; ++k) t[k] = static_cast<float>(std::round(std::sin(k * M_PI / 180.0) * 1e5) / 1e5);
        return t;
    }();
    return table;
}

engine::GameObject* EngineHelper::FindSceneObjectByName(const engine::GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform()->children())
        if (child->gameObject()->name() == name) return child->gameObject();
    return nullptr;
}

engine::GameObject* EngineHelper::FindSceneObjectByNameInAllChildren(const engine::GameObject* parent, const std::string& name) {
    // A null parent gives null here too, so its own test can follow. With A before B, a match at
    // A/X/Y is found before one at B/Y, although it lies deeper.
    if (engine::GameObject* direct = FindSceneObjectByName(parent, name)) return direct;
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform()->children())
        if (engine::GameObject* found = FindSceneObjectByNameInAllChildren(child->gameObject(), name)) return found;
    return nullptr;
}

namespace {
std::shared_ptr<engine::Prefab> LoadTemplate(const std::string& path) {
    std::shared_ptr<engine::Prefab> prefab = engine::Content::LoadPrefab(path);
    if (!prefab) engine::Debug::LogError("EngineHelper: no template " + path);
    return prefab;
}

Bounds LocalMeshBounds(const engine::Mesh& mesh) {
    if (mesh.positions.empty()) return {};
    // These start values give way to the first vertex. lowest() is needed because min() of a float
    // is the smallest positive normal value.
    Vector3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const Vector3& p : mesh.positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::MinMax(mn, mx);
}

std::shared_ptr<const engine::Mesh> MeshOf(const engine::MeshRenderer& r) {
    if (r.meshAsset) return r.meshAsset;
    return engine::Mesh::Primitive(r.mesh);
}
}  // namespace

engine::GameObject* EngineHelper::InstantiatePrefab(const std::string& prefabFullpath) {
    auto prefab = LoadTemplate(prefabFullpath);
    return prefab ? engine::Content::Instantiate(*prefab) : nullptr;
}

engine::GameObject* EngineHelper::InstantiatePrefab(const std::string& prefabFullpath, engine::Transform* parent) {
    auto prefab = LoadTemplate(prefabFullpath);
    return prefab ? engine::Content::Instantiate(*prefab, parent) : nullptr;
}

engine::GameObject* EngineHelper::InstantiatePrefab(const std::string& prefabFullpath, const Vector3& pos,
                                                    const engine::Quaternion& rotation, engine::Transform* parent) {
    auto prefab = LoadTemplate(prefabFullpath);
    return prefab ? engine::Content::Instantiate(*prefab, pos, rotation, parent) : nullptr;
}

// With either object null nothing changes and child is returned, so the null of a failed
// InstantiatePrefab can be passed in.
engine::GameObject* EngineHelper::AddChild(engine::GameObject* parent, engine::GameObject* child, bool layerFollowParent) {
    if (!parent || !child) return child;
    if (layerFollowParent) child->SetLayer(parent->layer());
    engine::Transform* t = child->transform();
    t->SetParent(parent->transform(), false);
    // Set after the parent, because these values are relative to it. The quaternion is the
    // identity, w first.
    t->SetLocalScale(Vector3(1, 1, 1));
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    t->SetLocalPosition(Vector3(0, 0, 0));
    return child;
}

// Projects the point onto an axis along the segment. From (0,0) to (10,0), the point (3,4) has px
// 3 and py 4: foot (3,0), distance 4, true. The point (12,0) has px 12, past the end: (10,0),
// distance 2, false.
bool EngineHelper::ClosestPointOnLine(const Vector2& linePt1, const Vector2& linePt2, const Vector2& point, Vector2& retPoint,
                                      float& d) {
    const Vector2 seg = linePt2 - linePt1;
    const float len = glm::length(seg);
    if (len == 0) {  // a segment of one point
        retPoint = linePt1;
        d = glm::length(point - linePt1);
        return false;
    }
    const Vector2 axisX = seg / len;
    const Vector2 axisY(-axisX.y, axisX.x);
    const Vector2 rel = point - linePt1;
    const float px = glm::dot(rel, axisX), py = glm::dot(rel, axisY);
    // A foot exactly on linePt1 returns false, one exactly on linePt2 returns true.
    if (px > len || px <= 0) {
        const float d1 = glm::length(point - linePt1), d2 = glm::length(point - linePt2);
        d = std::min(d1, d2);
        retPoint = d1 < d2 ? linePt1 : linePt2;
        return false;
    }
    d = std::fabs(py);
    retPoint = linePt1 + axisX * px;
    return true;
}

// The dot product gives the size of the angle, the cross product its sign: (1,0) to (0,1) is 90,
// the reverse -90. The exact opposites (1,0) and (-1,0) have cross 0 and give -180. A zero vector
// gives 0.
float EngineHelper::CalcIncludedAngle(const Vector2& from, const Vector2& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf == 0 || lt == 0) return 0;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    const float cosA = std::clamp(glm::dot(from, to) / (lf * lt), -1.f, 1.f);
    const float angle = std::acos(cosA) * 180.f / static_cast<float>(M_PI);
    const float crossZ = from.x * to.y - from.y * to.x;
    return crossZ > 0 ? angle : -angle;
}

float EngineHelper::CalcIncludedAngle(const Vector3& from, const Vector3& to) {
    return CalcIncludedAngle(Vector2(from.x, from.z), Vector2(to.x, to.z));
}

bool EngineHelper::IsPointInPoly(const Vector2& p, const std::vector<Vector2>& poly) {
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        // Flips for each edge that a ray from p towards larger x crosses. Using > for both ends
        // counts a shared corner once and skips level edges, so the divisor is not 0. In the
        // square (0,0) to (2,2), the point (1,1) crosses only x = 2: inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// This is twice the signed triangle area, not a distance. For start (0,0) and end (2,0), p (1,1)
// gives 2 and p (1,-1) gives -2.
float EngineHelper::IsPointOnLine(const Vector2& p, const Vector2& start, const Vector2& end) {
    const Vector2 a = start - p, b = end - p;
    return a.x * b.y - a.y * b.x;
}

Vector2 EngineHelper::CalcLineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4) {
    // The cross product of both directions, 0 when parallel. For (0,0)-(2,2) and (0,2)-(2,0) it is
    // -8, with a = 0 and b = -4: the result is (1,1).
    const float denom = (p1.x - p2.x) * (p3.y - p4.y) - (p1.y - p2.y) * (p3.x - p4.x);
    const float a = p1.x * p2.y - p1.y * p2.x;
    const float b = p3.x * p4.y - p3.y * p4.x;
    return {(a * (p3.x - p4.x) - (p1.x - p2.x) * b) / denom, (a * (p3.y - p4.y) - (p1.y - p2.y) * b) / denom};
}

void EngineHelper::OptimizePolygon(const std::vector<Vector2>& inpoints, std::optional<std::vector<Vector2>>& outpoints,
                                   float optimization) {
    outpoints.reset();
    if (inpoints.size() < 3) return;
    // Sized once and never grown, because the nodes hold pointers into this vector.
    std::vector<Vector2Node> nodes(inpoints.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].point = inpoints[i];
        nodes[i].next = &nodes[(i + 1) % nodes.size()];
    }
    Vector2Node* first = &nodes[0];
    Vector2Node* current = first;
    std::size_t remaining = nodes.size();
    // One lap round the ring, judging each point by the neighbours still left. With (0,0), (1,0),
    // (2,0), (2,2), (0,2) and a limit of 0.1, (1,0) has cross 0 and goes; (2,0), now measured from
    // (0,0), has 4 and stays.
    while (remaining >= 3) {
        Vector2Node* next = current->next;
        Vector2Node* after = next->next;
        const Vector2 a = current->point - next->point, b = after->point - next->point;
        if (std::fabs(a.x * b.y - a.y * b.x) < optimization) {
            current->next = after;  // drop next, look again from here
            --remaining;
            // Dropping the start completes the lap; first must not stay on an unlinked node.
            if (next == first) {
                first = current;
                break;
            }
            continue;
        }
        current = next;
        if (current == first) break;
    }
    // Fewer than three points make no polygon.
    if (remaining < 3) return;
    std::vector<Vector2> out;
    Vector2Node* n = current;
    do {
        out.push_back(n->point);
        n = n->next;
    } while (n != current);
    outpoints = std::move(out);
}

// Without a mesh the local box is zero, so the object counts as a point at its own position.
Bounds EngineHelper::CalcGamaObjectBoundsInWorld(const engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return {};
    Bounds local{};
    const engine::Transform* frame = go->transform();
    if (auto* r = go->GetComponent<engine::MeshRenderer>()) {
        if (auto mesh = MeshOf(*r)) local = LocalMeshBounds(*mesh);
    }
    const glm::mat4 m = frame->localToWorldMatrix();
    Vector3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    const Vector3 lo = local.min(), hi = local.max();
    // After a rotation any corner can be the extreme one, so all eight are transformed. The bits
    // of i choose the sides: 5 is binary 101 and takes hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Vector3 w = Vector3(m * glm::vec4(corner, 1));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    Bounds result = Bounds::MinMax(mn, mx);
    // Inactive children would add empty bounds at the origin: they are left out.
    for (engine::Transform* child : go->transform()->children()) {
        if (child->gameObject()->activeInHierarchy()) result.Encapsulate(CalcGamaObjectBoundsInWorld(child->gameObject()));
    }
    return result;
}

// damping is the overshoot, in ranges, at which the give is full. Clamp(15, 0, 10, 0.2, 1) has c
// 10 and o 5: give is 0.2 * 10 * sin(45 degrees), so the result is about 11.41. From 20 upwards it
// stays at 12.
float EngineHelper::Clamp(float value, float min, float max, float bufferFactor, float damping) {
    const float c = std::clamp(value, std::min(min, max), std::max(min, max));
    const float o = std::fabs(value - c);
    if (o <= 0.001f) return c;
    const float range = std::fabs(max - min);
    if (range == 0 || damping == 0) return c;
    const float give = std::fabs(bufferFactor) * range * std::sin(std::min(1.f, o / range / damping) * static_cast<float>(M_PI) / 2);
    return value > c ? c + give : c - give;
}

// The cast cuts towards zero, so 30.9 reads entry 30; the angle must fit an int. Sine is odd, so
// -30 returns minus entry 30.
float EngineHelper::HighPerformanceSin(float angle) {
    const int i = static_cast<int>(angle) % 360;  // C++ keeps the sign of the dividend
    return i >= 0 ? s_sin_values()[i] : -s_sin_values()[-i];
}

float EngineHelper::Sqrt(float number) {
    if (number <= 0) return 0;
    const float half = number * 0.5f;
    std::uint32_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    // Works on the exponent through the bit pattern to get a first guess at 1/sqrt(number).
    bits = 0x5F375A86u - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    // One Newton step refines the guess. For 4 it goes from about 0.4831 to 0.4992, so the result
    // is about 1.997, not exactly 2.
    y = y * (1.5f - half * y * y);
    return y * number;
}

engine::Color EngineHelper::Hue2RGB(float hue, float alpha) {
    float h = std::fmod(std::fabs(hue), 360.f);
    // A negative hue turns the other way round the wheel: -30 is 330.
    if (hue < 0 && h > 0) h = 360.f - h;
    // x is the middle channel, and kPick places 1, x and 0 in r, g and b. Hue 90 is 1.5 sectors: x
    // is 0.5, sector 1, colour (0.5, 1, 0).
    const float x = 1 - std::fabs(std::fmod(h / 60.f, 2.f) - 1);
    const int sector = static_cast<int>(h / 60.f) % 6;
    static const int kPick[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    const float values[3] = {1, x, 0};
    return {values[kPick[sector][0]], values[kPick[sector][1]], values[kPick[sector][2]], alpha};
}

float EngineHelper::RGB2Hue(const engine::Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float delta = mx - mn;
    if (delta == 0) return 0;
    float h;
    // Only this case can fall below 0: (1, 0, 0.5) gives -0.5, then -30, which the return turns
    // into 330.
    if (mx == c.r) h = std::fmod((c.g - c.b) / delta, 6.f);
    else if (mx == c.g) h = (c.b - c.r) / delta + 2;
    else h = (c.r - c.g) / delta + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

int EngineHelper::CalcLayer(const std::vector<std::string>& layers) {
    int mask = 0;
    for (const std::string& name : layers) {
        const int index = engine::LayerMask::NameToLayer(name);
        if (index < 0) continue;
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name sets the same bit again.
        mask |= 1 << (index & 31);
    }
    return mask;
}

void EngineHelper::SetAllRenderersLayer(engine::GameObject* go, const std::string& layerName) {
    if (!go) return;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Debug::LogWarning("EngineHelper.SetAllRenderersLayer: no layer " + layerName);
        return;
    }
    for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>()) r->gameObject()->SetLayer(layer);
}

void EngineHelper::SetShader(engine::GameObject* go, const std::string& shader) {
    if (!go) return;
    for (auto* r : go->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material.shader = shader;
}

// The new collider is added after the loop, so it is not among those destroyed. If no collider is
// found, target still gets one, with an empty mesh.
engine::MeshCollider* EngineHelper::CombineMeshCollidersToTarget(engine::GameObject* target, bool destroyRigidbody) {
    if (!target) return nullptr;
    auto combined = std::make_shared<engine::Mesh>();
    const glm::mat4 toTarget = target->transform()->worldToLocalMatrix();
    for (engine::MeshCollider* collider : target->GetComponentsInChildren<engine::MeshCollider>()) {
        if (const std::shared_ptr<engine::Mesh>& mesh = collider->sharedMesh) {
            const glm::mat4 m = toTarget * collider->transform()->localToWorldMatrix();
            // Taken before this mesh's vertices are added: with 4 already there, its triangle 0,
            // 1, 2 becomes 4, 5, 6.
            const auto base = static_cast<std::uint32_t>(combined->positions.size());
            for (const Vector3& p : mesh->positions) combined->positions.push_back(Vector3(m * glm::vec4(p, 1)));
            // Indices that leave their own mesh would point into another one: that triangle goes.
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                if (std::max({a, b, c}) >= mesh->positions.size()) continue;
                combined->indices.insert(combined->indices.end(), {base + a, base + b, base + c});
            }
        }
        engine::GameObject* owner = collider->gameObject();
        engine::Object::Destroy(collider);
        if (destroyRigidbody) {
            if (auto* body = owner->GetComponent<engine::Rigidbody>()) engine::Object::Destroy(body);
        }
    }
    combined->RecalculateBounds();
    auto* result = target->AddComponent<engine::MeshCollider>();
    result->sharedMesh = std::move(combined);
    return result;
}
