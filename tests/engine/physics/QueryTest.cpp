/*
 * Checks rays, sphere casts and overlap queries against two thin boxes on the z axis, a trigger in
 * front of a solid wall. Each box has a named layer, so masks can pick one of them. Later tests
 * move, scale, reparent, disable and destroy objects and query again at once, mostly with no frame
 * in between, so queries must bring collider poses up to date themselves. Expected distances come
 * from a box's centre minus half its scaled thickness.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class QueryTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The names must be set before any test asks GetMask for them.
        LayerMask::SetLayerName(8, "Pickup");
        LayerMask::SetLayerName(9, "Barrier");
        // Half of 0.2 is 0.1, so the near faces lie at z = 2.9 and 5.9, the distances expected
        // below.
        trigger = Box("Trigger", {0, 0, 3}, {2, 2, 0.2f}, true, 8);
        wall = Box("Wall", {0, 0, 6}, {2, 2, 0.2f}, false, 9);
    }
    GameObject* trigger = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(QueryTest, RaycastHonoursTriggersMaskAndDistance) {
    // One row per query; the global switch should matter only where triggers is UseGlobal, so some
    // rows set it against the explicit choice.
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const int all = LayerMask::AllLayers;
    const Case cases[] = {
        {"default hits triggers", all, QueryTriggerInteraction::UseGlobal, true, Physics::Infinity, "Trigger", 2.9f},
        {"collide", all, QueryTriggerInteraction::Collide, false, Physics::Infinity, "Trigger", 2.9f},
        {"ignore", all, QueryTriggerInteraction::Ignore, true, Physics::Infinity, "Wall", 5.9f},
        {"global off", all, QueryTriggerInteraction::UseGlobal, false, Physics::Infinity, "Wall", 5.9f},
        {"mask by name", LayerMask::GetMask({"Barrier"}), QueryTriggerInteraction::Collide, true, Physics::Infinity, "Wall", 5.9f},
        {"mask misses", LayerMask::GetMask({"Water"}), QueryTriggerInteraction::Collide, true, Physics::Infinity, nullptr, 0},
        {"too short", all, QueryTriggerInteraction::Ignore, true, 5.f, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool got = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) {
            // The hit is new for each case, and a miss must leave its collider null.
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        // The ray starts at the origin along z, so the point's z equals the distance; the normal
        // faces back along the ray.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    }
    // RaycastAll below uses default arguments, which follow this switch; with it off the trigger
    // would be missing.
    Physics::SetQueriesHitTriggers(true);
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject(), trigger);
    EXPECT_EQ(hits[1].collider->gameObject(), wall);
}

TEST_F(QueryTest, SphereCastFindsFirstHitThatARayMisses) {
    // Its near face is 0.4 off the axis: a ray along z misses it, a sphere of radius 0.5
    // first touches its front edge after 1.5 - sqrt(0.5^2 - 0.4^2) = 1.2.
    auto* near = Box("Near", {1.1f, 0, 2}, {1.4f, 1, 1}, false, 9);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::AllLayers, QueryTriggerInteraction::Ignore));
    // The ray passes beside the nearer box and reaches the wall behind it.
    EXPECT_EQ(hit.collider->gameObject(), wall);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Barrier"})));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 1.2f, 0.04f);  // Bullet rounds box edges by its 0.04 margin
    // Limited distance or a mask without the layer: nothing.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 1.f, LayerMask::AllLayers));
    // Only the trigger is on the Pickup layer, and ignoring triggers removes that one too.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Pickup"}),
                                     QueryTriggerInteraction::Ignore));
    // A sphere that starts inside a collider does not report it.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 6}, 0.3f, {0, 0, -1}, hit, 100, LayerMask::AllLayers));
    // The sphere starts within the wall and moves back towards the origin, so the trigger is the
    // first thing it can report.
    EXPECT_EQ(hit.collider->gameObject(), trigger);
}

TEST_F(QueryTest, OverlapSphereListsCollidersInCreationOrder) {
    auto* extra = Box("Extra", {0, 0, 4.5f}, {1, 1, 1}, false, 9);
    // The sphere reaches from z 2.9 to 6.1, just into the trigger, which ends at 3.1, and the
    // wall, which begins at 5.9.
    auto found = Physics::OverlapSphere({0, 0, 4.5f}, 1.6f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->gameObject(), trigger);
    EXPECT_EQ(found[1]->gameObject(), wall);
    // The sphere is centred on this box, yet it comes last because it was made last.
    EXPECT_EQ(found[2]->gameObject(), extra);
    found = Physics::OverlapSphere({0, 0, 4.5f}, 1.6f, LayerMask::GetMask({"Barrier"}));
    // The mask drops the trigger and keeps the two Barrier boxes; ignoring triggers below gives
    // the same count by another route.
    ASSERT_EQ(found.size(), 2u);
    found = Physics::OverlapSphere({0, 0, 4.5f}, 1.6f, LayerMask::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1.f).empty());
}

// Colliders follow their objects: moved, scaled, deactivated, disabled and destroyed.
TEST_F(QueryTest, CollidersFollowTheirObjects) {
    // Returns -1 for a miss, so a negative result below means that the wall cannot be found.
    auto ray = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Barrier"})) ? hit.distance : -1.f;
    };
    EXPECT_NEAR(ray(), 5.9f, 1e-3);
    wall->transform()->SetPosition({0, 0, 8});
    EXPECT_NEAR(ray(), 7.9f, 1e-3);
    wall->transform()->SetLocalScale({1, 1, 10});
    // Scale 10 makes the half thickness 1, so the face is at 8 - 1 = 7.
    EXPECT_NEAR(ray(), 7.f, 1e-3);
    auto* parent = GameObject::Create("Parent");
    wall->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({0, 0, -2});
    // The parent's move takes the wall's centre to 6, and 6 - 1 = 5.
    EXPECT_NEAR(ray(), 5.f, 1e-3);
    parent->SetActive(false);
    EXPECT_LT(ray(), 0);
    parent->SetActive(true);
    EXPECT_NEAR(ray(), 5.f, 1e-3);
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_LT(ray(), 0);
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    wall->GetComponent<BoxCollider>()->size = {2, 2, 0.4f};
    // Half of 0.4 x scale 10 is 2, so the face is at 6 - 2 = 4.
    EXPECT_NEAR(ray(), 4.f, 1e-3);
    wall->SetLayer(8);
    EXPECT_LT(ray(), 0);
    // Back on the Barrier layer, so that the miss after the destruction cannot be due to the mask.
    wall->SetLayer(9);
    Object::Destroy(parent);
    Frames(1);
    EXPECT_LT(ray(), 0);
    // Destroying the parent takes the wall with it, and only the trigger remains.
    EXPECT_EQ(Physics::ColliderCount(), 1);
}

// A move reaches every collider below the moved object, however its branch was put
// together: added under a parent, parented with its collider, below a replaced transform;
// a branch moved elsewhere follows its new parent only.
TEST_F(QueryTest, MovesReachCollidersDeepBelowTheMovedObject) {
    // Rays at x = 10 and 20 keep clear of the fixture's two boxes, which reach only to x = 1.
    auto ray = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit, 100) ? hit.distance : -1.f;
    };
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid");
    mid->transform()->SetParent(root->transform(), false);
    auto* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(mid->transform(), false);
    leaf->transform()->SetLocalPosition({10, 0, 5});
    leaf->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    GameObject* joined = Box("Joined", {20, 0, 8}, {2, 2, 0.2f});
    joined->transform()->SetParent(mid->transform());
    // Centres at z 5 and 8 less 0.1 give 4.9 and 7.9; each move of the root adds its z to both.
    EXPECT_NEAR(ray(10), 4.9f, 1e-3);
    EXPECT_NEAR(ray(20), 7.9f, 1e-3);

    root->transform()->SetPosition({0, 0, 2});
    EXPECT_NEAR(ray(10), 6.9f, 1e-3);
    EXPECT_NEAR(ray(20), 9.9f, 1e-3);

    // Swaps the transform in the middle of the chain; the next root move must still pass through
    // it to both boxes.
    mid->ReplaceTransform<RectTransform>();
    root->transform()->SetPosition({0, 0, 3});
    EXPECT_NEAR(ray(10), 7.9f, 1e-3);
    EXPECT_NEAR(ray(20), 10.9f, 1e-3);

    auto* elsewhere = GameObject::Create("Elsewhere");
    // Keeps the world position, z = 11 at this point, so later only the new parent's move counts:
    // 11 - 1 - 0.1 = 9.9. The root's step from 3 to 4 must not reach it.
    joined->transform()->SetParent(elsewhere->transform());
    root->transform()->SetPosition({0, 0, 4});
    elsewhere->transform()->SetPosition({0, 0, -1});
    EXPECT_NEAR(ray(10), 8.9f, 1e-3);
    EXPECT_NEAR(ray(20), 9.9f, 1e-3);
}

TEST_F(QueryTest, DegenerateQueriesFindNothing) {
    RaycastHit hit;
    // A zero direction, a zero length and a zero radius each count as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0.f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.f, {0, 0, 1}, hit));
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // Layers are bits of an int mask, so 31 is the highest and 32 is refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Bad"));
}

}  // namespace
