/*
 * Drives the scene engine frame by frame and checks when component callbacks run, when destroyed
 * objects really go, and how parenting, lookups and scene loads behave. Recorder components append
 * "label.Callback" strings to one global list, and a test compares either the whole list or the
 * count of one entry after calls to Step. A Recorder reads its label from a second global while it
 * is constructed, so that global has to be set before AddComponent and put back to "r" afterwards.
 * Further small components destroy, spawn, throw or reparent from inside a callback, to show that
 * the change waits its turn and leaves the running frame intact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Shared by all recording components, so the entries give the order of callbacks across objects,
// and they can still be read after the component that wrote them is destroyed.
std::vector<std::string> gEvents;
// AddComponent<Recorder>() passes no constructor arguments, so the label for the next Recorder
// travels through this global.
std::string gNextLabel = "r";

class Recorder : public Component {
public:
    // The label is copied here because on an active object Awake and OnEnable run inside
    // AddComponent: a label assigned to the returned pointer would come too late for those two
    // entries.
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
        // Limits the spawning to the first Update, leaving one "late" recorder to follow through
        // both frames.
        if (spawned) return;
        spawned = true;
        gNextLabel = "late";
        GameObject::Create("child")->AddComponent<Recorder>();
        gNextLabel = "r";
    }
    bool spawned = false;
};

// Reads its own object's name after asking for its destruction. That works only while Destroy
// defers the real removal, and the pushed entry is the evidence.
class SelfDestroyer : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        Destroy(gameObject());
        gEvents.push_back(gameObject()->name() + " still usable");
    }
};

// The exception leaves Update unhandled, so it is up to the engine's frame loop to catch it.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Gives one Recorder its own label and restores the default, so that a later plain
// AddComponent<Recorder>() is again labelled "r".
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
        // The list is a global and still holds the entries of the test that ran before in this
        // process.
        gEvents.clear();
    }
    // Compares whole entries, so "r.Update" does not also count "r.LateUpdate".
    int CountOf(const std::string& e) const { return static_cast<int>(std::count(gEvents.begin(), gEvents.end(), e)); }
};

TEST_F(LifecycleTest, AwakeAndEnableInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    // Comparing the full list checks three things at once: the order, that Start shares a frame
    // with the first Update, and that Awake and OnEnable are not repeated.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();
    // Awake ran inside the AddComponent call in the middle of the frame, while Start and Update
    // have to wait for the second Step.
    EXPECT_EQ(CountOf("late.Awake"), 1);
    EXPECT_EQ(CountOf("late.Start"), 0);
    EXPECT_EQ(CountOf("late.Update"), 0);
    Step();
    EXPECT_EQ(CountOf("late.Start"), 1);
    EXPECT_EQ(CountOf("late.Update"), 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndOnDestroyNeedsAwake) {
    GameObject* sleeping = GameObject::Create("sleeping");
    // Deactivated before the component is added; otherwise Awake would already run inside
    // AddComponent.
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

    // Both objects are inactive when destroyed. Only "sleeping" was ever awake, so it alone is
    // owed an OnDestroy.
    Object::Destroy(never);
    Object::Destroy(sleeping);
    Step();
    EXPECT_EQ(CountOf("n.OnDestroy"), 0);
    EXPECT_EQ(CountOf("s.OnDestroy"), 1);
    EXPECT_EQ(CountOf("s.OnDisable"), 1);  // not twice: it was already disabled
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheFrameThatDestroyedIt) {
    GameObject* go = GameObject::Create("doomed");
    // The raw pointers dangle once Step has carried out the destruction, so the checks after it go
    // through the Refs and the event list.
    Ref<Recorder> ref(go->AddComponent<Recorder>());
    Ref<GameObject> goRef(go);
    Object::Destroy(go);
    // An ASSERT, because the next line dereferences the Ref.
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
    // Sits on the object being destroyed, so its counts show whether the object's other components
    // still finish the frame.
    go->AddComponent<Recorder>();
    // A bystander on another object: it must update in both frames, which shows that the removal
    // skips nobody else.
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
    // LateUpdate comes after the phase that threw, so reaching it shows that the frame went on to
    // its later phases too.
    EXPECT_EQ(CountOf("r.LateUpdate"), 1);
    EXPECT_EQ(logs.Count("boom"), 1);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReparentingWakes) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    Add(child, "c");
    child->transform()->SetParent(parent->transform());
    // Only the parent's own flag changes; the child turns inactive through the hierarchy and is
    // disabled on the spot, before its first frame, hence no "c.Update" below.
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
    // Wakes both children at once. "late" gets its very first Awake, and "child" its second
    // OnEnable, the first having come from Add.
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
    // A bare name matches at any depth, while a path with slashes is followed from the root.
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(root->transform()->Find("Child/Leaf"), leaf->transform());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search starts at the component's own object, so it yields the leaf's transform and not
    // that of "Child".
    EXPECT_EQ(r->GetComponentInParent<Transform>(), leaf->transform());
    EXPECT_EQ(leaf->transform()->GetPath(), "Root/Child/Leaf");

    // Deactivating the middle object makes the leaf inactive without touching the leaf's own flag.
    // Global searches then pass over it unless asked with true, whereas Transform::Find walks the
    // children regardless.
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
    // A turn of 90 degrees about y carries local +z onto world +x, so the child's local (0, 0, 1)
    // lands at 10 + 1 = 11 on x and 0 on z.
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // With true the world pose is kept: the detached child stays at x = 11 and takes over the
    // parent's 90 degrees as its own.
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
    // LoadScene only files a request; the old scene is torn down and the new one made active
    // during the next Step.
    EXPECT_TRUE(SceneManager::IsLoadPending());
    Step();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Launch");
    EXPECT_EQ(CountOf("d.OnDestroy"), 1);
    EXPECT_EQ(CountOf("k.OnDestroy"), 0);
}

// Runs a hook of its choice while its object's tree is torn down.
class Hooked : public Component {
public:
    // Either may be left empty. The overrides test before calling, since calling an empty
    // std::function throws std::bad_function_call.
    std::function<void()> onDisable, onDestroy;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

TEST_F(LifecycleTest, TeardownHooksCannotMoveObjectsIntoOrOutOfTheDyingTree) {
    GameObject* live = GameObject::Create("live");
    GameObject* dying = GameObject::Create("dying");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(dying->transform());
    GameObject* grandchild = GameObject::Create("grandchild");
    grandchild->transform()->SetParent(child->transform());
    Ref<GameObject> orphan;
    auto* hooks = dying->AddComponent<Hooked>();
    // Runs while "dying" is torn down. Both SetParent calls must be refused, each with one logged
    // error, which makes up the 2 counted below.
    hooks->onDisable = [&] {
        child->transform()->SetParent(live->transform());  // out of the dying tree
        GameObject* made = GameObject::Create("made");
        made->transform()->SetParent(child->transform());  // into it
        orphan = made;
    };
    // Removes a descendant at once while its ancestor is being destroyed, so the teardown must
    // cope with a part of the tree that is already gone.
    hooks->onDestroy = [&] { Object::DestroyImmediate(grandchild); };  // a part goes first
    Ref<GameObject> childRef(child), grandchildRef(grandchild);
    // Leaves only the errors logged during the teardown to be counted.
    logs.Clear();
    Object::Destroy(dying);
    Step();
    EXPECT_EQ(logs.Count(LogType::Error), 2) << logs.Dump();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_EQ(live->transform()->childCount(), 0);
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->transform()->parent(), nullptr);
    // Four objects were made by the test and one by the hook; the three of the dying tree are
    // gone, and 5 - 3 = 2.
    EXPECT_EQ(World::ObjectCount(), 2u);  // live and the refused one
}

class Grower : public Component {
public:
    int calls = 0;
    void Grow() {
        ++calls;
        // Lengthens the component list that the broadcast is working through at that moment.
        for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Grower>();
    }
};
// BroadcastMessage finds the method by this string, so the name here and in the test must agree.
ENGINE_REGISTER_COMPONENT(Grower, Component) { t.Method("Grow", &Grower::Grow); }

TEST_F(LifecycleTest, BroadcastReachesTheComponentsThereWhenItBegan) {
    GameObject* root = GameObject::Create("root");
    auto* a = root->AddComponent<Grower>();
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(root->transform());
    auto* b = kid->AddComponent<Grower>();
    root->BroadcastMessage("Grow");
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    // The first one plus the eight it added. Had the broadcast reached the new ones as well, each
    // would have added eight more.
    EXPECT_EQ(root->GetComponents<Grower>().size(), 9u);
    EXPECT_EQ(kid->GetComponents<Grower>().size(), 9u);
}

TEST_F(LifecycleTest, AComponentsNameIsItsObjectsName) {
    GameObject* go = GameObject::Create("Door");
    auto* r = go->AddComponent<Recorder>();
    // Object and component share one name: a rename through either side is seen from the other,
    // and from the transform.
    go->SetName("Door(Clone)");
    EXPECT_EQ(r->name(), "Door(Clone)");
    EXPECT_EQ(go->transform()->name(), "Door(Clone)");
    r->SetName("Gate");
    EXPECT_EQ(go->name(), "Gate");
}

TEST_F(LifecycleTest, ObjectsMadeByTeardownHooksDuringASceneLoadBelongToTheNewScene) {
    GameObject* old = GameObject::Create("old");
    Ref<GameObject> made;
    // The hook runs in the middle of the load, when the old scene is already going away.
    old->AddComponent<Hooked>()->onDestroy = [&] { made = GameObject::Create("made in teardown"); };
    SceneManager::LoadScene("Launch");
    Step();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->scene(), &SceneManager::GetActiveScene());
    // A second load must take the object with it, which shows that it truly belongs to the new
    // scene and did not merely escape the first teardown.
    SceneManager::LoadScene("Launch");
    Step();
    EXPECT_FALSE(made);
}

// A transform of its own kind that records its life.
class TrackedTransform : public Transform {
public:
    void Awake() override { gEvents.push_back("t.Awake"); }
    void OnEnable() override { gEvents.push_back("t.OnEnable"); }
    void OnDestroy() override { gEvents.push_back("t.OnDestroy"); }
};
// Inherits the recording callbacks but is a separate, more derived kind, as the second replacement
// below needs.
class TrackedTransform2 : public TrackedTransform {};
ENGINE_REGISTER_COMPONENT(TrackedTransform, Transform) {}
ENGINE_REGISTER_COMPONENT(TrackedTransform2, TrackedTransform) {}

TEST_F(LifecycleTest, AddingATransformKindReplacesTheTransformOrIsRefused) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("go");
    go->transform()->SetParent(parent->transform());
    go->transform()->SetLocalPosition({1, 2, 3});
    // Taken while both objects still have their plain transforms, so the difference comes from the
    // replacement alone.
    const std::size_t before = World::ComponentCount();
    auto* t = go->AddComponent<TrackedTransform>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(go->transform(), t);
    // The new transform takes the place of the old one, along with its parent link, child slot and
    // local position, and is not added beside it.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(t->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), t);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(World::ComponentCount(), before + 1);  // counted, as a plain transform is not
    EXPECT_EQ(gEvents, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));

    logs.Clear();
    // The current transform already is a Transform and a TrackedTransform, so both requests yield
    // null and one error each.
    EXPECT_EQ(go->AddComponent<Transform>(), nullptr);
    EXPECT_EQ(go->AddComponent<TrackedTransform>(), nullptr);
    EXPECT_EQ(logs.Count(LogType::Error), 2) << logs.Dump();
    EXPECT_EQ(go->transform(), t);

    // A further kind replaces this one, which leaves as components do.
    auto* t2 = go->AddComponent<TrackedTransform2>();
    EXPECT_EQ(go->transform(), t2);
    // The outgoing transform gets its OnDestroy before the incoming one gets its Awake.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.OnDestroy", "t.Awake", "t.OnEnable"}));
}

class QuitAndFixed : public Component {
public:
    int quits = 0;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void OnApplicationQuit() override { ++quits; }
};

// Makes a QuitAndFixed during its first Update.
class FixedSpawner : public Component {
public:
    // Doubles as the flag that the object was already made.
    QuitAndFixed* made = nullptr;
    void Update() override {
        if (!made) made = GameObject::Create("made")->AddComponent<QuitAndFixed>();
    }
};

TEST_F(LifecycleTest, FirstFixedStepComesTheFrameAfterAComponentIsMadeAndQuitIsDelivered) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<FixedSpawner>();
    Step(1, 0.02f);
    ASSERT_NE(spawner->made, nullptr);
    // The component was made in Update and has seen no fixed step yet; the next frame of 0.02 s
    // brings exactly one.
    EXPECT_EQ(spawner->made->fixedSteps, 0);
    Step(1, 0.02f);
    EXPECT_EQ(spawner->made->fixedSteps, 1);

    GameObject* off = GameObject::Create("off");
    auto* sleeping = off->AddComponent<QuitAndFixed>();
    // Deactivated after it was awake, so the quit notice is withheld because the object is
    // inactive and not because it never woke.
    off->SetActive(false);
    Engine::NotifyApplicationQuit();
    EXPECT_EQ(spawner->made->quits, 1);
    EXPECT_EQ(sleeping->quits, 0);
}

}  // namespace
