/*
 * Tests colliders made from triangle meshes, using rays and a dropped ball. The mesh is shared by
 * pointer, so edits to its vertices need MarkChanged before a query is expected to see them.
 * Missing, empty or badly indexed meshes must act as if no collider were there.
 */
#include <memory>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class MeshColliderTest : public physicstest::PhysicsTest {
protected:
    // A 2 x 2 floor of two triangles in the x-z plane, centred on the origin.
    static std::shared_ptr<Mesh> Floor() {
        auto mesh = std::make_shared<Mesh>();
        mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        // Both triangles are wound so that the cross product of their first two edges points up,
        // towards the rays and the ball.
        mesh->indices = {0, 2, 1, 0, 3, 2};
        return mesh;
    }
};

TEST_F(MeshColliderTest, RaysMeetTheTrianglesAtTheObjectsPoseAndScale) {
    auto* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, 2, 0});
    // The floor's half width grows from 1 to 3, so a ray at x = 2.5 hits and one at 3.5 misses.
    go->transform()->SetLocalScale({3, 1, 3});
    auto* collider = go->AddComponent<MeshCollider>();
    collider->sharedMesh = Floor();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2.5f, 10, 0}, {0, -1, 0}, hit));  // inside the scaled floor only
    EXPECT_NEAR(hit.point.y, 2, 1e-4);
    EXPECT_EQ(hit.collider, collider);
    EXPECT_FALSE(Physics::Raycast({3.5f, 10, 0}, {0, -1, 0}, hit));

    // A changed mesh is picked up once marked changed.
    for (auto& p : collider->sharedMesh->positions) p.y = 1;
    collider->sharedMesh->MarkChanged();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Vertex height 1 x scale 1 + object height 2 = 3.
    EXPECT_NEAR(hit.point.y, 3, 1e-4);
}

TEST_F(MeshColliderTest, WithoutTrianglesItTouchesNothing) {
    auto empty = std::make_shared<Mesh>();
    auto broken = Floor();
    // Index 9 points past the four vertices.
    broken->indices = {0, 1, 9};
    for (const std::shared_ptr<Mesh>& mesh : {std::shared_ptr<Mesh>(), empty, broken}) {
        auto* go = GameObject::Create("Ground");
        go->AddComponent<MeshCollider>()->sharedMesh = mesh;
        EXPECT_FALSE(Physics::Raycast({0.5f, 10, 0.5f}, {0, -1, 0}));
        // No frame runs inside this loop, so the object is removed at once to keep it out of the
        // next case.
        Object::DestroyImmediate(go);
    }
}

TEST_F(MeshColliderTest, ADroppedBallLandsOnTheMesh) {
    auto* ground = GameObject::Create("Ground");
    ground->transform()->SetLocalScale({5, 1, 5});
    ground->AddComponent<MeshCollider>()->sharedMesh = Floor();
    auto* groundLog = ground->AddComponent<physicstest::ContactLog>();
    auto* ball = Ball("Ball", {0, 2, 0}, 0.5f, false);
    ball->GetComponent<Rigidbody>()->useGravity = true;
    Frames(150);
    // The ball's centre rests one radius above the mesh at y = 0.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundLog->Count("hit:Ball"), 1);
}

}  // namespace
