/*
 * Steps single bodies through a few frames and compares their motion with values worked out by
 * hand. It covers repeatability, frozen axes, forces, gravity and drag, and kinematic bodies that
 * obey only their transform. Expected speeds rest on the 0.02 s frame, so a change of step length
 * changes the numbers too.
 */
#include <vector>

#include "engine/Engine.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class BodyTest : public physicstest::PhysicsTest {};

// Builds the whole scene from nothing on each call and records the bag's position after every
// frame. The path holds values, so it stays usable after the bag is gone.
std::vector<Vector3> Throw(BodyTest& t, int frames) {
    (void)t;
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 40};
    auto* bag = GameObject::Create("Bag");
    bag->transform()->SetPosition({0, 1, 0});
    bag->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* rb = bag->AddComponent<Rigidbody>();
    rb->SetVelocity({1, 4, 10});
    rb->SetAngularVelocity({2, 3, 4});
    std::vector<Vector3> path;
    for (int i = 0; i < frames; ++i) {
        Engine::Frame(0.02f);
        path.push_back(bag->transform()->position());
    }
    // Ends the run so that a second call does not meet the first call's floor and bag.
    Engine::Shutdown();
    return path;
}

TEST_F(BodyTest, SameInputsGiveTheSameTrajectory) {
    auto first = Throw(*this, 120);
    auto second = Throw(*this, 120);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact comparison on purpose: a tolerance would hide small differences between two runs.
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].y, second[i].y) << i;
        ASSERT_EQ(first[i].z, second[i].z) << i;
    }
    EXPECT_GT(first.back().z, 3.f);  // it flew and slid forward
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    auto* item = Ball("Item", {0, 10, 0}, 0.5f, false);
    auto* rb = item->GetComponent<Rigidbody>();
    rb->useGravity = true;
    rb->SetConstraints(122);  // fall straight down without turning
    // Velocity, spin and force would each carry the ball sideways or turn it if one of those axes
    // were left free.
    rb->SetVelocity({3, 0, 3});
    rb->SetAngularVelocity({5, 5, 5});
    rb->AddForce({200, 0, 0});
    Frames(25);
    Vector3 p = item->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.z, 0);
    // 25 steps make 0.5 s, a free fall of roughly 1.25 units from 10, so the ball ends below 9.
    EXPECT_LT(p.y, 9.f);
    Quaternion q = item->transform()->rotation();
    EXPECT_NEAR(q.w, 1, 1e-5);
}

TEST_F(BodyTest, ForcesAndGravitySwitch) {
    auto* a = Ball("A", {0, 0, 0}, 0.5f, false);
    auto* rb = a->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 100});  // 1 kg for one 0.02 s step: +2 units/s
    Frames(1);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6);
    rb->useGravity = true;
    Frames(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4);
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Read without a frame in between: the change acts at once, 2 + 1 = 3. It also shows that the
    // earlier force lasted for one step only.
    EXPECT_NEAR(rb->velocity().z, 3, 1e-4);
    rb->useGravity = false;
    rb->drag = 1;  // loses drag x dt of its speed per step
    rb->SetVelocity({0, 0, 10});
    Frames(1);
    // One step at drag 1 leaves 10 x (1 - 1 x 0.02) = 9.8.
    EXPECT_NEAR(rb->velocity().z, 9.8f, 1e-3);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransform) {
    auto* k = Ball("K", {0, 0, 0}, 0.5f, true);
    k->GetComponent<Rigidbody>()->useGravity = true;
    Frames(10);
    EXPECT_EQ(k->transform()->position(), Vector3(0, 0, 0));
    k->transform()->SetPosition({0, 0, 10});
    RaycastHit hit;
    // No frame runs after the move, so the query itself must see the new position.
    EXPECT_TRUE(Physics::Raycast({0, 5, 10}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), k);
    EXPECT_EQ(hit.rigidbody(), k->GetComponent<Rigidbody>());
}

}  // namespace
