/*
 * Follows how the main camera and the list of cameras change as cameras are switched off,
 * deactivated and destroyed. Both results keep creation order and leave out cameras that are not
 * live.
 */
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using CameraTest = testsupport::EngineTest;

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraAndAllAreTheLiveOnes) {
    GameObject* a = GameObject::Create("A");
    auto* first = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("B");
    b->SetTag("MainCamera");
    auto* second = b->AddComponent<Camera>();
    GameObject* c = GameObject::Create("C");
    c->SetTag("MainCamera");
    auto* third = c->AddComponent<Camera>();
    // The oldest camera has no tag and is passed over.
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, second, third}));
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), third);
    // Deactivating the object takes its camera out just as disabling the component does.
    c->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(Camera::main(), second);
    Object::DestroyImmediate(b);
    // One camera is still live, but an untagged one is no fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first}));
}

}  // namespace
