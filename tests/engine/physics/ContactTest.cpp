/*
 * Drives bodies and boxes into each other frame by frame and reads the callbacks back from
 * ContactLog components as strings. Logs must be attached before the frames that matter, since
 * they hold only what arrives after that. Trigger tests count enter, stay and exit events, while
 * solid contacts appear as hit and left. The scenes also cover resting bodies, colliders on
 * children, destruction inside a callback and layers that ignore each other.
 */
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::ContactLog;

namespace {

class ContactTest : public physicstest::PhysicsTest {};

// A body crossing a trigger: one enter and one exit on both sides, stays in between, and
// every component of each object hears it.
TEST_F(ContactTest, BodyPassingThroughTriggerEntersAndExitsOnce) {
    for (bool kinematic : {true, false}) {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        auto* gate = Box("Gate", {0, 0, 5}, {2, 2, 0.5f}, true);
        auto* gateLog = gate->AddComponent<ContactLog>();
        auto* gateLog2 = gate->AddComponent<ContactLog>();
        auto* runner = Ball("Runner", {0, 0, 0}, 0.5f, kinematic);
        auto* runnerLog = runner->AddComponent<ContactLog>();
        auto* rb = runner->GetComponent<Rigidbody>();
        rb->SetVelocity({0, 0, 5});
        for (int i = 0; i < 150; ++i) {
            // Both kinds advance 0.1 units a frame: the kinematic one by this move, the dynamic
            // one by 5 units/s x 0.02 s.
            if (kinematic) runner->transform()->Translate({0, 0, 0.1f}, true);
            Frames(1);
        }
        EXPECT_GT(runner->transform()->position().z, 9.f);
        for (ContactLog* log : {gateLog, gateLog2}) {
            EXPECT_EQ(log->Count("enter:Runner"), 1);
            EXPECT_EQ(log->Count("exit:Runner"), 1);
            // The gate spans z 4.75 to 5.25 and the ball has radius 0.5, so they overlap for 1.5
            // units, about 15 frames; three stays is a loose lower bound.
            EXPECT_GE(log->Count("stay:Runner"), 3);
        }
        EXPECT_EQ(runnerLog->Count("enter:Gate"), 1);
        EXPECT_EQ(runnerLog->Count("exit:Gate"), 1);
        EXPECT_EQ(runnerLog->events.front(), "enter:Gate");
        EXPECT_EQ(runnerLog->events.back(), "exit:Gate");
        Object::Destroy(gate);
        Object::Destroy(runner);
        // Runs a frame so that the destroyed pair is gone before the next pass reuses the same
        // names and places.
        Frames(1);
    }
}

// A kinematic body that stands still keeps its contacts, and still meets a trigger that is
// made on it, moved onto it, or turned from solid into a trigger while it rests.
TEST_F(ContactTest, StillKinematicBodyMeetsTriggersThatComeToIt) {
    auto* runner = Ball("Runner", {0, 0, 0}, 0.5f, true);
    auto* log = runner->AddComponent<ContactLog>();
    auto* made = Box("Made", {0, 0, 0}, {2, 2, 2}, true);
    Frames(60);  // long past any rest time
    EXPECT_EQ(log->Count("enter:Made"), 1);
    // One of the 60 frames brings the enter and nearly all the others must bring a stay, although
    // the body never moves.
    EXPECT_GE(log->Count("stay:Made"), 55);

    auto* moved = Box("Moved", {10, 0, 0}, {2, 2, 2}, true);
    // Spans y 2 to 4, clear of the ball, whose top is at 0.5.
    auto* turned = Box("Turned", {0, 3, 0}, {2, 2, 2}, false);
    Frames(30);
    EXPECT_EQ(log->Count("enter:Moved"), 0);
    moved->transform()->SetPosition({0, 0.5f, 0});
    // With height 6 around y = 3 the box reaches down to 0 and so overlaps the ball. Growing it
    // and making it a trigger happen before the same frame.
    turned->GetComponent<BoxCollider>()->size = {2, 6, 2};
    turned->GetComponent<BoxCollider>()->isTrigger = true;
    Frames(2);
    EXPECT_EQ(log->Count("enter:Moved"), 1);
    EXPECT_EQ(log->Count("enter:Turned"), 1);

    // Two ways of ending a contact in the same frames: the destroyed box sends no exit, the one
    // moved away sends exactly one.
    Object::Destroy(made);
    moved->transform()->SetPosition({10, 0, 0});
    Frames(2);
    EXPECT_EQ(log->Count("exit:Moved"), 1);
    EXPECT_EQ(log->Count("exit:Made"), 0);  // destroyed while touching: no exit call
    EXPECT_GE(log->Count("stay:Turned"), 1);
}

// A runner whose body sits on its root and whose collider sits on a child: contacts reach
// both objects, and a child part of a dynamic body keeps its offset.
TEST_F(ContactTest, CollidersOnChildrenBelongToTheBodyAbove) {
    auto* gate = Box("Gate", {0, 0, 3}, {2, 2, 0.5f}, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    auto* root = GameObject::Create("Player");
    auto* rootLog = root->AddComponent<ContactLog>();
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    model->AddComponent<CapsuleCollider>();
    auto* modelLog = model->AddComponent<ContactLog>();
    // The collider finds its body by looking up the hierarchy, as the child has none of its own.
    EXPECT_EQ(model->GetComponent<CapsuleCollider>()->attachedRigidbody(), rb);
    for (int i = 0; i < 60; ++i) {
        root->transform()->Translate({0, 0, 0.1f}, true);
        Frames(1);
    }
    // The gate is told the name of the child that carries the collider, not of the root that
    // carries the body. Child and root each hear the gate themselves.
    EXPECT_EQ(gateLog->Count("enter:Model"), 1);
    EXPECT_EQ(gateLog->Count("exit:Model"), 1);
    EXPECT_EQ(modelLog->Count("enter:Gate"), 1);
    EXPECT_EQ(rootLog->Count("enter:Gate"), 1);
    EXPECT_EQ(rootLog->Count("exit:Gate"), 1);

    Box("Floor", {0, -0.5f, 20}, {10, 1, 10});
    auto* bag = GameObject::Create("Bag");
    bag->transform()->SetPosition({0, 3, 20});
    // Without frozen rotation the bag could topple over the small sphere hanging below it, and the
    // height checked at the end would not hold.
    bag->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* handle = GameObject::Create("Handle");
    handle->transform()->SetParent(bag->transform(), false);
    handle->transform()->SetLocalPosition({0, -1, 0});
    handle->AddComponent<SphereCollider>()->radius = 0.25f;
    Frames(150);
    // The floor's top is at 0, the sphere's centre rests at 0.25 and the bag sits 1 above it:
    // 1.25.
    EXPECT_NEAR(bag->transform()->position().y, 1.25f, 0.05f);  // resting on the child sphere
}

// All three boxes overlap but none has a Rigidbody, so neither the trigger and solid pair nor the
// two triggers may report anything.
TEST_F(ContactTest, TriggersNeedABodyOnOneSide) {
    auto* a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
    auto* logA = a->AddComponent<ContactLog>();
    Box("B", {0.2f, 0, 0}, {1, 1, 1}, false);
    Box("C", {0, 0.2f, 0}, {1, 1, 1}, true);
    Frames(3);
    EXPECT_TRUE(logA->events.empty());
}

// Destroying or deactivating an object inside a callback stops its later callbacks and
// does not send exits to a collider that is gone.
TEST_F(ContactTest, CallbacksSurviveDestroyAndDeactivate) {
    // Shares the runner with a log, which must still hear the enter for an object that is
    // destroyed or switched off in the same round of callbacks.
    class Eater : public Component {
    public:
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject()->name() == "Food") Object::Destroy(other.gameObject());
            if (other.gameObject()->name() == "Coin") other.gameObject()->SetActive(false);
        }
    };
    auto* food = Box("Food", {0, 0, 1}, {1, 1, 1}, true);
    auto* foodLog = food->AddComponent<ContactLog>();
    auto* coin = Box("Coin", {0, 0, 2}, {1, 1, 1}, true);
    auto* coinLog = coin->AddComponent<ContactLog>();
    auto* runner = Ball("Runner", {0, 0, 0}, 0.5f, true);
    runner->AddComponent<Eater>();
    auto* runnerLog = runner->AddComponent<ContactLog>();
    // Forty moves take the ball to z = 4, beyond both boxes, so exits would have been due had the
    // boxes stayed.
    for (int i = 0; i < 40; ++i) {
        runner->transform()->Translate({0, 0, 0.1f}, true);
        Frames(1);
    }
    EXPECT_EQ(runnerLog->Count("enter:Food"), 1);
    EXPECT_EQ(runnerLog->Count("exit:Food"), 0);
    EXPECT_EQ(runnerLog->Count("enter:Coin"), 1);
    EXPECT_EQ(runnerLog->Count("exit:Coin"), 0);
    (void)foodLog;
    EXPECT_EQ(coinLog->Count("enter:Runner"), 1);
    // The coin hears the enter that switches it off, then nothing more.
    EXPECT_EQ(coinLog->Count("stay:Runner"), 0);
}

TEST_F(ContactTest, DroppedBallHitsFloorOnceAndRests) {
    auto* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorLog = floor->AddComponent<ContactLog>();
    auto* ball = Ball("Ball", {0, 2, 0}, 0.5f, false);
    ball->GetComponent<Rigidbody>()->useGravity = true;
    auto* ballLog = ball->AddComponent<ContactLog>();
    Frames(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    // Three seconds include a long rest on the floor, which must not count as further hits.
    EXPECT_EQ(ballLog->Count("hit:Floor"), 1);
    EXPECT_EQ(floorLog->Count("hit:Ball"), 1);
    EXPECT_NEAR(ballLog->lastNormal.y, 1, 1e-3);  // from the floor toward the ball
    EXPECT_NEAR(floorLog->lastNormal.y, -1, 1e-3);
    // Lifts the ball clear by its transform, so the contact ends without any bounce; both sides
    // must be told.
    ball->transform()->SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_EQ(ballLog->Count("left:Floor"), 1);
    EXPECT_EQ(floorLog->Count("left:Ball"), 1);
}

TEST_F(ContactTest, IgnoredLayerPairsNeverTouch) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 9);
    auto* ball = Ball("Ball", {0, 1, 0}, 0.5f, false);
    // The layer changes after the collider and body were added, so the new value has to reach them
    // before the ball falls.
    ball->SetLayer(8);
    ball->GetComponent<Rigidbody>()->useGravity = true;
    auto* log = ball->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(8, 9);
    // Asked in the opposite order to show that the pair is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Frames(50);
    // One second of fall covers about 5 units, enough to pass right through the floor, whose
    // underside is at -1.
    EXPECT_LT(ball->transform()->position().y, -1.f);
    EXPECT_TRUE(log->events.empty());
}

}  // namespace
