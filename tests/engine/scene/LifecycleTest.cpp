#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> gEvents;
std::string gNextLabel = "r";

class Recorder : public Component {
public:
    Recorder() : label(gNextLabel) {}
    std::string label;
    void Awake() override { gEvents.push_back(label + ".Awake"); }
    void OnEnable() override { gEvents.push_back(label + ".OnEnable"); }
    void Start() override { gEvents.push_back(label + ".Start"); }
    void Update() override { gEvents.push_back(label + ".Update"); }
    void LateUpdate() override { gEvents.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gEvents.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};

// Adds a Recorder to a fresh object during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        if (spawned) return;
        spawned = true;
        gNextLabel = "late";
        GameObject::Create("child")->AddComponent<Recorder>();
        gNextLabel = "r";
    }
    bool spawned = false;
};

class SelfDestroyer : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        Destroy(gameObject());
        gEvents.push_back(gameObject()->name() + " still usable");
    }
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

Recorder* Add(GameObject* go, const std::string& label) {
    gNextLabel = label;
    auto* r = go->AddComponent<Recorder>();
    gNextLabel = "r";
    return r;
}

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gEvents.clear();
    }
    int CountOf(const std::string& e) const { return static_cast<int>(std::count(gEvents.begin(), gEvents.end(), e)); }
};

TEST_F(LifecycleTest, AwakeAndEnableInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(CountOf("late.Awake"), 1);
    EXPECT_EQ(CountOf("late.Start"), 0);
    EXPECT_EQ(CountOf("late.Update"), 0);
    Step();
    EXPECT_EQ(CountOf("late.Start"), 1);
    EXPECT_EQ(CountOf("late.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndOnDestroyNeedsAwake) {
    GameObject* sleeping = GameObject::Create("sleeping");
    sleeping->SetActive(false);
    Add(sleeping, "s");
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    Add(never, "n");
    Step();
    EXPECT_TRUE(gEvents.empty());

    sleeping->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    sleeping->SetActive(false);
    EXPECT_EQ(gEvents.back(), "s.OnDisable");

    Object::Destroy(never);
    Object::Destroy(sleeping);
    Step();
    EXPECT_EQ(CountOf("n.OnDestroy"), 0);
    EXPECT_EQ(CountOf("s.OnDestroy"), 1);
    EXPECT_EQ(CountOf("s.OnDisable"), 1);  // not twice: it was already disabled
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheFrameThatDestroyedIt) {
    GameObject* go = GameObject::Create("doomed");
    Ref<Recorder> ref(go->AddComponent<Recorder>());
    Ref<GameObject> goRef(go);
    Object::Destroy(go);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->label, "r");
    EXPECT_EQ(GameObject::Find("doomed"), go);  // still found until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_EQ(CountOf("r.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ComponentDestroyingItsObjectInsideUpdate) {
    GameObject* go = GameObject::Create("self");
    Ref<SelfDestroyer> self(go->AddComponent<SelfDestroyer>());
    go->AddComponent<Recorder>();
    Add(GameObject::Create("other"), "o");
    Step();
    EXPECT_EQ(CountOf("self still usable"), 1);
    EXPECT_EQ(CountOf("o.Update"), 1);
    EXPECT_EQ(CountOf("r.Update"), 1);  // destroy waits for the end of the frame
    EXPECT_EQ(CountOf("r.OnDestroy"), 1);
    EXPECT_FALSE(self);
    Step();
    EXPECT_EQ(CountOf("o.Update"), 2);
    EXPECT_EQ(CountOf("r.Update"), 1);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(CountOf("r.LateUpdate"), 1);
    EXPECT_EQ(logs.Count("boom"), 1);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReparentingWakes) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    Add(child, "c");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(gEvents.back(), "c.OnDisable");
    Step();
    EXPECT_EQ(CountOf("c.Update"), 0);

    GameObject* late = GameObject::Create("late");
    late->SetActive(false);
    Add(late, "l");
    late->transform()->SetParent(parent->transform());
    late->SetActive(true);  // still inside an inactive parent
    EXPECT_EQ(CountOf("l.Awake"), 0);
    parent->SetActive(true);
    EXPECT_EQ(CountOf("l.Awake"), 1);
    EXPECT_EQ(CountOf("c.OnEnable"), 2);
}

TEST_F(LifecycleTest, LookupsByNamePathTagAndType) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(child->transform());
    leaf->SetTag("Player");
    auto* r = leaf->AddComponent<Recorder>();

    EXPECT_EQ(GameObject::Find("Root/Child/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(root->transform()->Find("Child/Leaf"), leaf->transform());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(r->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(leaf->transform()->GetPath(), "Root/Child/Leaf");

    child->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->transform()->Find("Child/Leaf"), leaf->transform());  // inactive children too
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, WorldPoseFollowsParent) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 11, 1e-4);
    EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneLoad) {
    GameObject* keep = GameObject::Create("keep");
    Add(keep, "k");
    GameObject::DontDestroyOnLoad(keep);
    GameObject* drop = GameObject::Create("drop");
    Add(drop, "d");
    Ref<GameObject> keepRef(keep), dropRef(drop);

    SceneManager::LoadScene("Launch");
    EXPECT_TRUE(SceneManager::IsLoadPending());
    Step();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_EQ(CountOf("d.OnDestroy"), 1);
    EXPECT_EQ(CountOf("k.OnDestroy"), 0);
}

}  // namespace
