/*
 * Holds the scene-wide physics settings and passes queries on to the physics world. Each query
 * first resolves its trigger option to a plain yes or no, lets the world do the search, and
 * converts the world's hits into RaycastHit values. The overloads that take a Ray, or no hit to
 * fill, funnel into the one that does the work. Setters store the new value before telling the
 * world, because the world reads gravity and the layer matrix back from here.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<unsigned, LayerMask::Count> ignored{};  // bit j of row i: layers i and j never touch
};
// Built on first use, so other static initialisers can already read or change the settings.
Settings& S() {
    static Settings s;
    return s;
}
bool HitTriggers(QueryTriggerInteraction q) {
    // UseGlobal is resolved at each query, so a changed default applies from the next one.
    return q == QueryTriggerInteraction::UseGlobal ? S().queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}
RaycastHit ToHit(const PhysicsWorld::Hit& h) {
    RaycastHit r;
    r.collider = h.collider;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    return r;
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(const Vector3& g) {
    // Stored first: if the call below is what creates the world, its setup already reads this
    // value.
    S().gravity = g;
    PhysicsWorld::Get().SetGravity(g);
}
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerMask::Count || b >= LayerMask::Count) return;
    auto& rows = S().ignored;
    // Both rows are written so that a lookup needs only one. Ignoring layers 4 and 8 sets bit 8 of
    // row 4 and bit 4 of row 8; for a layer against itself both writes hit the same bit.
    if (ignore) {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    } else {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    PhysicsWorld::Get().FilterChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers out of range count as not ignored, in line with the setter, which drops them.
    if (a < 0 || b < 0 || a >= LayerMask::Count || b >= LayerMask::Count) return false;
    return (S().ignored[a] >> b) & 1u;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto hits = PhysicsWorld::Get().RayAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers));
    if (hits.empty()) {
        // A miss clears the caller's hit, so nothing from an earlier query lingers in it.
        hit = RaycastHit{};
        return false;
    }
    // RayAll returns its hits sorted by distance and then creation order, so the front one is the
    // nearest.
    hit = ToHit(hits.front());
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    for (auto& h : PhysicsWorld::Get().RayAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers))) out.push_back(ToHit(h));
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld::Hit h{};
    if (!PhysicsWorld::Get().SphereSweep(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers), h)) {
        hit = RaycastHit{};
        return false;
    }
    hit = ToHit(h);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Overlap(position, radius, layerMask, HitTriggers(triggers));
}

void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Refresh(); }
int Physics::ColliderCount() { return PhysicsWorld::Get().colliderCount(); }
int Physics::BodyCount() { return PhysicsWorld::Get().bodyCount(); }

}  // namespace engine
