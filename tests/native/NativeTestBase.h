/*
 * Brackets each test: the engine fixture starts first, then the fake platform is installed on it,
 * and teardown undoes the two in reverse order. Tests reach the platform through the shared
 * pointer and call CreateRoot themselves, since setup adds no application object.
 */
#pragma once
// A root application object on a fresh engine, with the fake platform side installed.
#include <memory>

#include "engine/scene/GameObject.h"
#include "native/QZNative.h"
#include "native/YHApplication.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/EngineTest.h"

class NativeTestBase : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<platform::FakePlatform>();
        platform::Platform::Install(fake);
    }
    void TearDown() override {
        platform::Platform::Uninstall();
        fake.reset();
        EngineTest::TearDown();
    }
    YHApplication* CreateRoot(const std::string& name = "Root") {
        return engine::GameObject::Create(name)->AddComponent<YHApplication>();
    }
    TARVI::QZNative* Bridge() { return TARVI::QZNative::Instance(); }

    std::shared_ptr<platform::FakePlatform> fake;
};
