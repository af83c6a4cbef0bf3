#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using ZeroScaleParentTest = testsupport::EngineTest;

// A gear hides by scaling its parent to zero while its parts keep easing toward world
// targets: those moves must not turn the parts' positions into NaN.
TEST_F(ZeroScaleParentTest, MovingAChildOfAParentScaledToNothingKeepsItsPlace) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 2, 0});
    parent->transform()->SetPosition({1, 0, 5});
    parent->transform()->SetLocalScale({0, 0, 0});

    child->transform()->SetPosition({3, 4, 5});
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(0, 2, 0));
    EXPECT_FALSE(std::isnan(child->transform()->position().z));

    parent->transform()->SetLocalScale({1, 1, 1});
    child->transform()->SetPosition({3, 4, 5});
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(2, 4, 0));
}

}  // namespace
