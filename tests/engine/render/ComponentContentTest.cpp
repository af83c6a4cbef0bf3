/*
 * Builds one game object from a JSON template and checks that its colliders, body, renderer,
 * animator and director hold the values written there. The asset names in the template are looked
 * up under the fixture folder, so the resource root is set before the object is made. A raycast at
 * the end shows that the loaded colliders also work in the physics world, not just that their
 * fields were filled.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class ComponentContentTest : public testsupport::EngineTest {};

// The physics, animation and rendering components come to life from content with their
// fields, assets included.
TEST_F(ComponentContentTest, ComponentsLoadFromTemplates) {
    UseResourceRoot(testsupport::Fixture("anim"));
    const Json bag = Json::parse(R"({
      "name": "Bag", "layer": 8, "transform": { "position": [0, 5, 0] },
      "components": [
        { "type": "SphereCollider", "fields": { "radius": 0.2, "center": [0, 0.1, 0] } },
        { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [2, 2, 2] } },
        { "type": "Rigidbody", "fields": { "mass": 2, "useGravity": false, "constraints": 122 } },
        { "type": "MeshRenderer", "fields": { "mesh": 2, "material": { "color": "#FF0000", "floats": [ { "name": "_CutY", "value": 0.5 } ] } } },
        { "type": "Animator", "fields": { "controller": "Animators/Runner" } },
        { "type": "PlayableDirector", "fields": { "playableAsset": "Timelines/Result", "playOnAwake": true } }
      ] })");
    GameObject* go = Content::InstantiateJson(bag, "test");
    // The checks below use the object and its components directly, so the test stops here if
    // loading failed.
    ASSERT_NE(go, nullptr);
    // The only complaints: the fixture timeline's clip types, which this test does not register.
    EXPECT_EQ(logs.Count(LogType::Error), logs.Count("unknown clip type")) << logs.Dump();
    EXPECT_EQ(go->GetComponent<SphereCollider>()->radius, 0.2f);
    EXPECT_TRUE(go->GetComponent<BoxCollider>()->isTrigger);
    auto* rb = go->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2);
    EXPECT_EQ(rb->constraints, 122);
    auto* mr = go->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr->mesh, MeshPrimitive::Sphere);
    EXPECT_EQ(mr->material.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(mr->material.GetFloat("_CutY"), 0.5f);
    auto* animator = go->GetComponent<Animator>();
    ASSERT_NE(animator->controller, nullptr);
    // No frame has been stepped, so the animator's first state and the director's playing state
    // must both come from loading alone.
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(go->GetComponent<PlayableDirector>()->state(), PlayState::Playing);

    RaycastHit hit;
    // The sphere's centre is at 5 + 0.1, so its underside is at 5.1 - 0.2 = 4.9. The trigger box
    // starts lower, at y 4, and would be hit first if triggers were not ignored.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 100, LayerMask::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, go->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3);
    EXPECT_EQ(hit.rigidbody(), rb);
}

}  // namespace
