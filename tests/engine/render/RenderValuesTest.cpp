/*
 * Checks rendering values that can be computed without drawing, so no window is opened and the
 * camera is told its screen size by hand. One test takes points from world to screen and back and
 * casts a ray through the view; the other covers fog, blend shapes, material values and the life
 * of a particle effect.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class RenderValuesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Camera::SetScreenSize(1000, 500);
        // The tag is what makes this camera the main one; the first test adds an untagged camera
        // to show that it is not chosen instead.
        auto* go = GameObject::Create("MainCamera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
    Camera* cam = nullptr;
};

TEST_F(RenderValuesTest, CameraMapsBetweenScreenAndWorld) {
    GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 500, 1e-3);
    EXPECT_NEAR(s.y, 250, 1e-3);
    EXPECT_NEAR(s.z, 10, 1e-4);
    // At distance 10 half the view's height is 10 * tan(30) = 5.77, so that point lands on the top
    // row, 500.
    s = cam->WorldToScreenPoint({0, 10 * std::tan(30 * math::Deg2Rad), 10});  // top edge of a 60 degree view
    EXPECT_NEAR(s.y, 500, 1e-2);

    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({10, 40, 0});
    // The third value is the depth in front of the camera, not a world z, so it survives the round
    // trip even with the camera moved and turned.
    Vector3 w = cam->ScreenToWorldPoint({120, 430, 7});
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 120, 1e-2);
    EXPECT_NEAR(back.y, 430, 1e-2);
    EXPECT_NEAR(back.z, 7, 1e-3);

    // A tap in the middle of the screen hits what the camera looks at.
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 20.f);
    target->transform()->SetRotation(cam->transform()->rotation());  // face the camera
    target->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({500, 250, 0}), hit));
    EXPECT_EQ(hit.collider->gameObject(), target);
    // The unit box's near face is 20 - 0.5 = 19.5 from the camera, and the ray starts at the near
    // plane, so that much is taken off.
    EXPECT_NEAR(hit.distance, 19.5f - cam->nearClipPlane, 0.01f);
}

TEST_F(RenderValuesTest, FogBlendShapesMaterialsAndParticles) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 33;
    RenderSettings::fogEndDistance = 400;
    EXPECT_EQ(RenderSettings::FogFactor(10), 1);
    // The factor is the share of the surface colour that is left: (400 - 216.5) / (400 - 33) =
    // 0.5.
    EXPECT_NEAR(RenderSettings::FogFactor(216.5f), 0.5f, 1e-5);
    EXPECT_EQ(RenderSettings::FogFactor(500), 0);
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::FogFactor(500), 1);

    auto* body = GameObject::Create("Body")->AddComponent<SkinnedMeshRenderer>();
    body->blendShapeNames = {"Fat"};
    body->SetBlendShapeWeight(0, 40);
    EXPECT_EQ(body->GetBlendShapeWeight(0), 40);
    // There is one shape, so index 3 is out of range: it is logged, stores nothing and reads back
    // as 0.
    body->SetBlendShapeWeight(3, 10);
    EXPECT_EQ(logs.Count("no blend shape 3"), 1);
    EXPECT_EQ(body->GetBlendShapeWeight(3), 0);
    body->material.SetFloat("_CutY", 0.3f);
    body->material.SetFloat("_CutY", 0.6f);
    EXPECT_EQ(body->material.GetFloat("_CutY"), 0.6f);
    EXPECT_EQ(body->material.floats.size(), 1u);
    EXPECT_FALSE(body->material.HasProperty("_Other"));

    auto* fx = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    fx->loop = false;
    fx->duration = 1;
    Step(1, 0.1f);
    EXPECT_TRUE(fx->isPlaying());
    // With the first step this makes 1.3 seconds, past the duration of 1, and an effect that does
    // not loop must have stopped.
    StepSeconds(1.2f, 0.1f);
    EXPECT_TRUE(fx->isStopped());
}

}  // namespace
