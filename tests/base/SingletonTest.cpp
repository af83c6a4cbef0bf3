/*
 * Checks the life cycle of MonoSingleton, which lives on a game object in the engine, and of the
 * plain Singleton. Static counters in two probe classes record how often Init and Dispose run, and
 * SetUp zeroes them because they outlive a single test. Destruction in the engine completes at the
 * end of a frame, so the tests call Step between destroying an object and looking for it again.
 */
#include <gtest/gtest.h>

#include "base/MonoSingleton.h"
#include "base/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

class DownloaderProbe : public MonoSingleton<DownloaderProbe> {
public:
    static inline int inits = 0;
    static inline int disposes = 0;
    void Init() override { ++inits; }
    void Dispose() override { ++disposes; }
};

class PlainProbe;

class SingletonTest : public testsupport::EngineTest {
protected:
    // Defined further down, since it resets PlainProbe::inits and needs that class complete.
    void SetUp() override;
};

TEST_F(SingletonTest, InstanceCreatesOneObjectUnderBoot) {
    DownloaderProbe* a = DownloaderProbe::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "DownloaderProbe");
    ASSERT_NE(a->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->parent()->gameObject()->name(), "Boot");
    EXPECT_EQ(a->gameObject()->scene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(DownloaderProbe::Instance(), a);
    EXPECT_EQ(DownloaderProbe::inits, 1);
    Step();
    EXPECT_EQ(DownloaderProbe::Instance(), a);
}

TEST_F(SingletonTest, ExistingComponentIsUsedWhereItIs) {
    engine::GameObject* go = engine::GameObject::Create("Placed");
    auto* placed = go->AddComponent<DownloaderProbe>();
    EXPECT_EQ(DownloaderProbe::Instance(), placed);
    EXPECT_EQ(placed->transform()->parent(), nullptr);
    // Boot is made only when Instance has to create the object itself; a component already in the
    // scene is adopted without it.
    EXPECT_EQ(engine::GameObject::Find("Boot"), nullptr);
}

TEST_F(SingletonTest, DuplicateLogsItsParentsChildCountRunsInitAndIsDestroyed) {
    engine::GameObject* parent = engine::GameObject::Create("Holder");
    engine::GameObject* first = engine::GameObject::Create("First");
    first->transform()->SetParent(parent->transform());
    // Adding the component is enough to make it the instance; Instance has not been called yet.
    first->AddComponent<DownloaderProbe>();
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->transform()->SetParent(parent->transform());
    // Held as a Ref because it reads null once the engine has destroyed the object; a raw pointer
    // would dangle after Step.
    engine::Ref<DownloaderProbe> dup = second->AddComponent<DownloaderProbe>();

    // The 2 is the number of children of Holder, First and Second, counted while the duplicate
    // still exists.
    EXPECT_EQ(logs.Count("Destroy unused instances of DownloaderProbe   Boot has/have 2 child(ren)"), 1) << logs.Dump();
    // Init also runs on the duplicate before it goes away, so an Init with outside effects has
    // them twice.
    EXPECT_EQ(DownloaderProbe::inits, 2);
    EXPECT_EQ(parent->scene(), &engine::SceneManager::PersistentScene());
    Step();
    EXPECT_EQ(dup, nullptr);
    EXPECT_EQ(DownloaderProbe::Instance(), first->GetComponent<DownloaderProbe>());
}

TEST_F(SingletonTest, DestroyedInstanceIsNeverHandedOutAgain) {
    DownloaderProbe* a = DownloaderProbe::Instance();
    a->DestroySelf();
    // Dispose runs inside DestroySelf, before the frame ends.
    EXPECT_EQ(DownloaderProbe::disposes, 1);
    Step();
    // Once destroyed, the singleton is not created again: Instance returns null, and the lookup by
    // name below confirms that no new object appeared.
    EXPECT_EQ(DownloaderProbe::Instance(), nullptr);
    EXPECT_TRUE(DownloaderProbe::IsApplicationQuitting());
    EXPECT_EQ(engine::GameObject::Find("DownloaderProbe"), nullptr);
}

TEST_F(SingletonTest, InstanceDestroyedFromOutsideReadsNull) {
    DownloaderProbe* a = DownloaderProbe::Instance();
    engine::Object::Destroy(a->gameObject());
    EXPECT_EQ(DownloaderProbe::Instance(), a);  // alive until the frame ends
    Step();
    EXPECT_EQ(DownloaderProbe::Instance(), nullptr);
}

class PlainProbe : public Singleton<PlainProbe> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
    void Dispose() override {}
};

void SingletonTest::SetUp() {
    EngineTest::SetUp();
    DownloaderProbe::inits = DownloaderProbe::disposes = 0;
    PlainProbe::inits = 0;
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnFirstUseAndReleased) {
    auto a = PlainProbe::Instance();
    EXPECT_EQ(PlainProbe::Instance(), a);
    EXPECT_EQ(PlainProbe::inits, 1);
    PlainProbe::Release();
    auto b = PlainProbe::Instance();
    EXPECT_NE(a, b);
    // Release drops the instance, so the next use constructs a new one and runs Init a second
    // time.
    EXPECT_EQ(PlainProbe::inits, 2);
}

}  // namespace
