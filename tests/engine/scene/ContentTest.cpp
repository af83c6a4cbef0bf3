/*
 * Builds trees of game objects from templates, inline JSON, scene files and live objects, and
 * checks what comes out. The components defined here are probes: they register the kinds of field
 * under test, and two of them record in Awake what was already filled in. That shows the order the
 * builder must keep, with fields, overrides and references first and Awake after them. Faulty
 * input is judged by the captured log, where each fault should give one error while the rest of
 * the tree is still built. Templates and scenes come from the fixture resource root, except for
 * one scene that a test writes itself.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/detail/ContentBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace {

using engine::Content;
using engine::GameObject;
using engine::Json;
using engine::LogType;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

class CtDoor;

// Serves both as a holder of a reference and as the target of CtDoor's component reference.
class CtLatch : public engine::Component {
public:
    int strength = 0;
    Ref<GameObject> target;
    // What Awake saw: fields, overrides and references must all be in by then.
    int strengthAtAwake = -1;
    GameObject* targetAtAwake = nullptr;
    // Only copies values and checks nothing, so the tests can compare them later. The start value
    // -1 differs from the default strength 0, which tells an Awake that did not run from one that
    // ran too early.
    void Awake() override {
        strengthAtAwake = strength;
        targetAtAwake = target.get();
    }
};

// Has one field for each kind the builder must fill: number, string, object reference, component
// reference, list of references and shared asset.
class CtDoor : public engine::Component {
public:
    // The faulty-item cases rely on this default: a refused value must leave speed at 1.
    float speed = 1.f;
    std::string label;
    Ref<GameObject> handle;
    Ref<CtLatch> latch;
    Ref<GameObject> pin;
    std::vector<Ref<GameObject>> targets;
    std::shared_ptr<engine::TextAsset> notes;

    // This member and the AtAwake ones are not registered as fields below. Only the two callbacks
    // write them.
    bool deserialized = false;
    bool deserializedAtAwake = false;
    float speedAtAwake = 0;
    GameObject* handleAtAwake = nullptr;
    CtLatch* latchAtAwake = nullptr;
    void OnAfterDeserialize() override { deserialized = true; }
    void Awake() override {
        // True only if OnAfterDeserialize ran before Awake, so this one flag captures the order of
        // the two callbacks.
        deserializedAtAwake = deserialized;
        speedAtAwake = speed;
        handleAtAwake = handle.get();
        latchAtAwake = latch.get();
    }
};

// A transform of its own kind, as the UI's rectangle transform is.
class CtRectTransform : public Transform {
public:
    engine::Vector2 size{0, 0};
};

// The interface comes first, so Component is not at the start of the object.
struct CtListItem {
    // The virtual members give this base its own vtable pointer, and together with slot they push
    // the Component part of CtCell to a non-zero offset.
    virtual ~CtListItem() = default;
    virtual int Slot() const { return slot; }
    // A sentinel that is not registered as a field. If a field were written through a pointer that
    // was not adjusted for the offset, the write could land here or on the vtable pointer, and
    // Slot() would no longer give 77.
    int slot = 77;
};
// The order of the bases is the point of this class. With Component first, the two addresses would
// normally coincide and the test would show nothing.
class CtCell : public CtListItem, public engine::Component {
public:
    int value = 0;
    std::string caption = "none";
};

// The strings are the keys used in JSON under "fields" and in overrides. The two AtAwake members
// are left out on purpose of the test: they must come from Awake alone.
ENGINE_REGISTER_COMPONENT(CtLatch, engine::Component) {
    t.Field("strength", &CtLatch::strength).Field("target", &CtLatch::target);
}
// A key that is not listed here is reported as an error when it appears in JSON, so a new member
// needs an entry before a fixture can set it.
ENGINE_REGISTER_COMPONENT(CtDoor, engine::Component) {
    t.Field("speed", &CtDoor::speed)
        .Field("label", &CtDoor::label)
        .Field("handle", &CtDoor::handle)
        .Field("latch", &CtDoor::latch)
        .Field("pin", &CtDoor::pin)
        .Field("targets", &CtDoor::targets)
        .Field("notes", &CtDoor::notes);
}
// The base named here is Transform, not Component, in line with the C++ base class.
ENGINE_REGISTER_COMPONENT(CtRectTransform, engine::Transform) { t.Field("size", &CtRectTransform::size); }
// Only the Component base is named. CtListItem and its slot stay unknown to the registry.
ENGINE_REGISTER_COMPONENT(CtCell, engine::Component) {
    t.Field("value", &CtCell::value).Field("caption", &CtCell::caption);
}

// Looks up a path such as "Handle/Pin" relative to the given object. A null object or a path that
// leads nowhere gives null, so the result can be passed straight to a null check. Inactive
// children are found too.
GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Angles pass through float quaternions and do not come back exact, hence the tolerance. Each axis
// is compared as a plain number, so 360 and 0 degrees would count as different.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ContentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Names such as "Gears/Door" are looked up under this root. A test that needs other files
        // calls UseResourceRoot again.
        UseResourceRoot(testsupport::Fixture("scene"));
    }
    // Gives the texts of the Error lines in the order they were logged, leaving out other log
    // types. Comparing this with an empty list makes a failure print the unexpected messages
    // themselves.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : logs.Lines()) {
            if (l.type == LogType::Error) out.push_back(l.text);
        }
        return out;
    }
};

TEST_F(ContentTest, TemplateWithChildrenReferencesAndNestedTemplateIsCompleteBeforeAwake) {
    // Through Resources directly: the template loader is there before any Content call.
    auto prefab = engine::Resources::Load<engine::Prefab>("Gears/Door");
    ASSERT_TRUE(prefab);
    GameObject* door = Content::Instantiate(*prefab);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    // An instance of a template gets "(Clone)" added to its name, whereas objects from a scene
    // file keep theirs.
    EXPECT_EQ(door->name(), "Door(Clone)");
    EXPECT_EQ(door->tag(), "Gear");
    EXPECT_EQ(door->layer(), 8);
    ExpectNear(door->transform()->localPosition(), {1, 2, 3});
    ExpectNear(door->transform()->localScale(), {2, 2, 2});
    ExpectNear(door->transform()->localEulerAngles(), {0, 90, 0});

    GameObject* handle = Child(door, "Handle");
    GameObject* pin = Child(door, "Handle/Pin");
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(pin, nullptr);
    // The pin is inactive, yet the path lookup finds it and references to it resolve below.
    EXPECT_FALSE(pin->activeSelf());
    ExpectNear(handle->transform()->localPosition(), {0, 1, 0});

    auto* d = door->GetComponent<CtDoor>();
    auto* latch = handle->GetComponent<CtLatch>();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(latch, nullptr);
    // The class default is 1, so 2.5 can only have come from the template's data.
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->handle.get(), handle);
    EXPECT_EQ(d->latch.get(), latch);
    EXPECT_EQ(d->pin.get(), pin);
    ASSERT_TRUE(d->notes);
    // The trailing newline belongs to the expected text: the asset's content is not trimmed.
    EXPECT_EQ(d->notes->text, "a door that opens inwards\n");
    // The nested template's own reference is relative to its root, renamed or not.
    EXPECT_EQ(latch->target.get(), pin);
    EXPECT_EQ(latch->strength, 9);

    // These compare the values Awake recorded with the final ones checked above. Any field or
    // reference filled in after Awake would show up here as a default or a null.
    EXPECT_TRUE(d->awoken());
    EXPECT_TRUE(d->deserializedAtAwake);
    EXPECT_FLOAT_EQ(d->speedAtAwake, 2.5f);
    EXPECT_EQ(d->handleAtAwake, handle);
    EXPECT_EQ(d->latchAtAwake, latch);
    EXPECT_EQ(latch->strengthAtAwake, 9);
    EXPECT_EQ(latch->targetAtAwake, pin);
}

TEST_F(ContentTest, TemplateEntryOverridesObjectsByPathAndAddsComponentsAndChildren) {
    // Override keys are paths in the template's own names: "Bar/Pin" still finds the pin although
    // the same entry renames Bar to Beam. Reference values use names from the finished tree,
    // counted from below the root, as in "Gate1/Beam/Pin".
    GameObject* root = Content::InstantiateJson(Json::parse(R"({
        "name": "Level",
        "children": [ { "template": "Gears/Gate", "name": "Gate1", "tag": "Gear", "layer": 9,
            "transform": { "position": [0, 0, 5] },
            "overrides": {
                "": { "CtDoor": { "speed": 4 } },
                "Bar": { "name": "Beam", "layer": 3, "CtLatch": { "strength": 7, "target": "Gate1/Extra" },
                         "children": [ { "name": "Added", "components": [ { "type": "CtLatch", "fields": { "target": "Gate1/Beam/Pin" } } ] } ] },
                "Bar/Pin": { "active": false, "transform": { "scale": [2, 2, 2] } } },
            "components": [ { "type": "CtCell", "fields": { "value": 3 } } ],
            "children": [ { "name": "Extra", "components": [ { "type": "CtLatch" } ] } ] },
          { "template": "Gears/Gate", "name": "Gate2", "active": false } ] })"),
                                                "level.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    GameObject* gate = Child(root, "Gate1");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->tag(), "Gear");
    EXPECT_EQ(gate->layer(), 9);
    ExpectNear(gate->transform()->localPosition(), {0, 0, 5});
    EXPECT_FLOAT_EQ(gate->GetComponent<CtDoor>()->speed, 4);
    ASSERT_NE(gate->GetComponent<CtCell>(), nullptr);
    EXPECT_EQ(gate->GetComponent<CtCell>()->value, 3);

    GameObject* beam = Child(gate, "Beam");
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->layer(), 3);
    auto* latch = beam->GetComponent<CtLatch>();
    // The entry sets both the strength and the target of a component the template already has, so
    // the existing CtLatch is changed.
    EXPECT_EQ(latch->strength, 7);
    // Override values speak the outer file's paths.
    EXPECT_EQ(latch->target.get(), Child(gate, "Extra"));
    // Extra comes from the entry's own children and not from the template, yet Beam's latch had it
    // in Awake. The added children must therefore exist, and references be set, before that Awake
    // runs.
    EXPECT_EQ(latch->targetAtAwake, Child(gate, "Extra"));
    GameObject* pin = Child(gate, "Beam/Pin");
    ASSERT_NE(pin, nullptr);
    EXPECT_FALSE(pin->activeSelf());
    ExpectNear(pin->transform()->localScale(), {2, 2, 2});
    ASSERT_NE(Child(gate, "Extra"), nullptr);
    // Index 1 places Extra after Bar, the child the template itself made at index 0.
    EXPECT_EQ(gate->transform()->GetChild(1)->gameObject(), Child(gate, "Extra"));
    // A child an override adds goes under its object, after what the template made there,
    // and its references speak the outer file's paths.
    GameObject* added = Child(gate, "Beam/Added");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(beam->transform()->GetChild(beam->transform()->childCount() - 1)->gameObject(), added);
    EXPECT_EQ(added->GetComponent<CtLatch>()->target.get(), pin);

    GameObject* off = Child(root, "Gate2");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->activeSelf());
    // An inactive object is built with its components, but their Awake waits. SetActive(true) then
    // runs it at once, with no Step in between.
    EXPECT_FALSE(off->GetComponent<CtDoor>()->awoken());
    off->SetActive(true);
    EXPECT_TRUE(off->GetComponent<CtDoor>()->awoken());
}

TEST_F(ContentTest, OverrideOfAListOfReferencesKeepsOnlyTheOverridesTargets) {
    // The template's own list queued reference setters into its storage; the override
    // replaces that storage before references are set.
    GameObject* root = Content::InstantiateJson(Json::parse(R"({
        "name": "Level",
        "children": [ { "template": "Gears/Gate", "name": "Gate",
            "overrides": { "": { "CtDoor": { "targets": ["Gate/Bar"] } },
                           "Bar": { "CtLatch": { "target": "Gate" } } } } ] })"),
                                                "level.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    GameObject* gate = Child(root, "Gate");
    auto* door = gate->GetComponent<CtDoor>();
    // Exactly one entry means the override replaced the template's list. Appending or merging
    // would leave more, and a setter still aimed at the old storage would write into freed memory.
    ASSERT_EQ(door->targets.size(), 1u);
    EXPECT_EQ(door->targets[0].get(), Child(gate, "Bar"));
    // The reference goes upwards, from a child to the template's root, under the name the entry
    // gave it.
    EXPECT_EQ(Child(gate, "Bar")->GetComponent<CtLatch>()->target.get(), gate);
}

TEST_F(ContentTest, TemplatePlacedUnderParentOrAtPosition) {
    auto prefab = Content::LoadPrefab("Gears/Door");
    ASSERT_TRUE(prefab);
    GameObject* holder = GameObject::Create("Holder");
    // The parent is moved away from the origin so that local and world positions differ in the
    // checks below.
    holder->transform()->SetPosition({10, 0, 0});

    GameObject* local = Content::Instantiate(*prefab, holder->transform());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    // With only a parent given, the template's position is kept as a local one. The world position
    // is then (11, 2, 3).
    ExpectNear(local->transform()->localPosition(), {1, 2, 3});

    // The quaternion takes w first, so this is no rotation, and it replaces the template's 90
    // degrees about y.
    GameObject* placed = Content::Instantiate(*prefab, Vector3{5, 6, 7}, engine::Quaternion(1, 0, 0, 0), holder->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    // The position passed in is a world position. Under a parent at x = 10 the local x has to
    // become -5.
    ExpectNear(placed->transform()->position(), {5, 6, 7});
    ExpectNear(placed->transform()->eulerAngles(), {0, 0, 0});
}

TEST_F(ContentTest, CopyOfLiveObjectPointsIntoTheCopy) {
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideLatch = outside->AddComponent<CtLatch>();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetLocalPosition({1, 0, 0});
    cart->transform()->SetLocalEulerAngles({0, 45, 0});
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetParent(cart->transform(), false);
    // The child is switched off before it is copied, to show that inactive children are copied
    // with their state and fields.
    wheel->SetActive(false);
    auto* door = cart->AddComponent<CtDoor>();
    door->speed = 4;
    door->handle = wheel;
    door->latch = outsideLatch;
    // The list mixes the copied root, a child of it and an object outside the tree, so one field
    // covers every case of redirecting.
    door->targets = {cart, wheel, outside};
    door->notes = engine::Resources::Load<engine::TextAsset>("Notes/Door");
    ASSERT_TRUE(door->notes);
    door->SetEnabled(false);
    auto* wheelLatch = wheel->AddComponent<CtLatch>();
    wheelLatch->strength = 3;
    wheelLatch->target = cart;

    // References into the copied tree must be redirected: cart becomes copy and wheel becomes
    // copyWheel. Those that point outside it keep their target.
    GameObject* copy = Content::Instantiate(*cart);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(copy->name(), "Cart(Clone)");
    ExpectNear(copy->transform()->position(), {1, 0, 0});
    ExpectNear(copy->transform()->eulerAngles(), {0, 45, 0});

    GameObject* copyWheel = Child(copy, "Wheel");
    ASSERT_NE(copyWheel, nullptr);
    EXPECT_NE(copyWheel, wheel);
    EXPECT_FALSE(copyWheel->activeSelf());
    auto* copyDoor = copy->GetComponent<CtDoor>();
    auto* copyLatch = copyWheel->GetComponent<CtLatch>();
    ASSERT_NE(copyDoor, nullptr);
    ASSERT_NE(copyLatch, nullptr);
    // The enabled state is not one of CtDoor's registered fields, but it has to carry over as
    // well.
    EXPECT_FALSE(copyDoor->enabled());
    EXPECT_FLOAT_EQ(copyDoor->speed, 4);
    EXPECT_EQ(copyDoor->handle.get(), copyWheel);
    EXPECT_EQ(copyDoor->latch.get(), outsideLatch);  // outside the copied tree: same target
    ASSERT_EQ(copyDoor->targets.size(), 3u);
    EXPECT_EQ(copyDoor->targets[0].get(), copy);
    EXPECT_EQ(copyDoor->targets[1].get(), copyWheel);
    EXPECT_EQ(copyDoor->targets[2].get(), outside);
    // This compares pointers: the copy shares the loaded asset and does not get a second one.
    EXPECT_EQ(copyDoor->notes, door->notes);
    EXPECT_EQ(copyLatch->strength, 3);
    EXPECT_EQ(copyLatch->target.get(), copy);
    // The original is untouched.
    EXPECT_EQ(door->handle.get(), wheel);
    EXPECT_EQ(wheelLatch->target.get(), cart);
}

TEST_F(ContentTest, DerivedTransformReplacesTheObjectsTransformAndSurvivesACopy) {
    // CtDoor is listed before the derived transform and refers to a child, so its reference has to
    // hold even though the object's transform is of another type in the end.
    GameObject* go = Content::InstantiateJson(Json::parse(R"({
        "name": "Panel",
        "transform": { "position": [1, 0, 0] },
        "components": [ { "type": "CtDoor", "fields": { "handle": "Kid" } },
                        { "type": "CtRectTransform", "fields": { "size": [3, 4] } } ],
        "children": [ { "name": "Kid" } ] })"),
                                              "panel");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // The cast succeeds only if the object's one transform really is the derived type, and not a
    // plain Transform beside it.
    auto* rect = dynamic_cast<CtRectTransform*>(go->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->size, engine::Vector2(3, 4));
    // The position comes from the "transform" member, not from the component's fields, and must be
    // present on the derived transform.
    ExpectNear(rect->localPosition(), {1, 0, 0});
    // The child must hang under the derived transform. If it were attached to a transform that was
    // then replaced, the count would be 0.
    ASSERT_EQ(rect->childCount(), 1);
    EXPECT_EQ(go->GetComponent<CtDoor>()->handle.get(), rect->GetChild(0)->gameObject());

    GameObject* copy = Content::Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    auto* copyRect = dynamic_cast<CtRectTransform*>(copy->transform());
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->size, engine::Vector2(3, 4));
    // The copy needs the derived type, its extra field and its children together.
    EXPECT_EQ(copyRect->childCount(), 1);
}

TEST_F(ContentTest, FieldsOfAComponentWhoseComponentBaseIsNotFirst) {
    GameObject* go = Content::InstantiateJson(
        Json::parse(R"({ "name": "Cell", "components": [ { "type": "CtCell", "fields": { "value": 5, "caption": "five" } } ] })"),
        "cell");
    ASSERT_NE(go, nullptr);
    // GetComponent has to turn a Component pointer into a CtCell pointer, which moves the address
    // because Component is not the first base.
    auto* cell = go->GetComponent<CtCell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, 5);
    EXPECT_EQ(cell->caption, "five");
    EXPECT_EQ(cell->Slot(), 77);

    // Copying reads the fields from one object and writes them to another, so the address
    // adjustment is tested in both directions.
    GameObject* copy = Content::Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<CtCell>()->value, 5);
    EXPECT_EQ(copy->GetComponent<CtCell>()->Slot(), 77);
}

TEST_F(ContentTest, SceneFileObjectsReferToEachOtherFromTheSceneRoots) {
    engine::SceneManager::LoadScene("Level");
    // The scene's objects are looked up only after a Step has followed LoadScene.
    Step();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(), 3u);
    GameObject* root = GameObject::Find("Root");
    GameObject* other = GameObject::Find("Other");
    GameObject* third = GameObject::Find("Third");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(root->name(), "Root");  // scene objects keep their names
    auto* d = root->GetComponent<CtDoor>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->handle.get(), Child(root, "Child"));
    EXPECT_EQ(d->latch.get(), other->GetComponent<CtLatch>());
    // The target sits under a different root object, so a reference can cross from one root's tree
    // to another's.
    EXPECT_EQ(other->GetComponent<CtLatch>()->target.get(), Child(third, "Pin"));
    EXPECT_EQ(third->GetComponent<CtLatch>()->target.get(), Child(third, "Pin"));
    EXPECT_TRUE(d->awoken());
}

TEST_F(ContentTest, SceneFileFaultsLogOneErrorAndReturnFalse) {
    struct Case {
        // named is the text the error must contain: the resource path, with its folder, rather
        // than the bare scene name passed in.
        const char* scene;
        const char* named;
    };
    for (const Case& c : {Case{"Nope", "Scenes/Nope"}, Case{"NotJson", "Scenes/NotJson"}}) {
        SCOPED_TRACE(c.scene);
        // The log is cleared for each case, otherwise the count of one error would include those
        // of the case before.
        logs.Clear();
        EXPECT_FALSE(Content::LoadSceneObjects(c.scene));
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << logs.Dump();
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
    logs.Clear();
    // A missing template gives null and one logged error that names it.
    EXPECT_EQ(Content::LoadPrefab("Gears/Nope"), nullptr);
    EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("Gears/Nope"));
}

TEST_F(ContentTest, DeepNestingIsCutAtTheBoundWithOneError) {
    // This scene is generated, so it goes into the test's data directory and the resource root is
    // switched there before loading.
    const std::filesystem::path root = dataDir / "res";
    std::string scene;
    const int depth = 100000;
    // Opens 100000 objects, each inside the children of the one before, puts the leaf in the
    // innermost and then closes them all. The depth is far beyond the bound of 256 that the
    // message names.
    for (int i = 0; i < depth; ++i) scene += R"({"name":"n","children":[)";
    scene += R"({"name":"leaf"})";
    for (int i = 0; i < depth; ++i) scene += "]}";
    testsupport::WriteAll(root / "Scenes" / "Deep.json", R"({"objects":[)" + scene + "]}");
    UseResourceRoot(root);
    // Cutting the tree is reported but does not fail the load, so the result is still true.
    EXPECT_TRUE(Content::LoadSceneObjects("Deep"));
    // The dump is shortened to 2000 characters to keep a failure message readable.
    EXPECT_EQ(Errors().size(), 1u) << logs.Dump().substr(0, 2000);
    EXPECT_EQ(logs.Count("nested deeper than 256 levels"), 1);
    // The leaf lies below the cut, so it must not have been created.
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
}

TEST_F(ContentTest, SceneWithBadItemsLoadsTheRestWithOneErrorEach) {
    ASSERT_TRUE(Content::LoadSceneObjects("BadItems"));
    const auto errors = Errors();
    // This is an ASSERT because the lines below index errors 0 to 3. The indexes also fix the
    // order in which the faults are logged.
    ASSERT_EQ(errors.size(), 4u) << logs.Dump();
    EXPECT_NE(errors[0].find("\"Scenes/BadItems\" object \"First\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("CtNope"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Gears/Missing"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Gone"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Gears/NotJson"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("\"Scenes/BadItems\" object \"Last\""), std::string::npos) << errors[3];
    EXPECT_NE(errors[3].find("First/Nowhere"), std::string::npos) << errors[3];

    // The damage depends on the fault. An unknown component type costs First only that component,
    // whereas an entry whose template is missing gives no object at all.
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
    GameObject* last = GameObject::Find("Last");
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->GetComponent<CtDoor>(), nullptr);
    // A reference that does not resolve stays null, and the component is still kept and awoken.
    EXPECT_EQ(last->GetComponent<CtDoor>()->handle.get(), nullptr);
    EXPECT_TRUE(last->GetComponent<CtDoor>()->awoken());
}

// Each case is one faulty item among good ones: one error naming the source and the item,
// the rest of the tree built, the faulty field left at its default.
TEST_F(ContentTest, BadItemsInATemplateGiveOneErrorEach) {
    struct Case {
        // More than a trace text: the speed check below compares it with "unknown field", so
        // renaming that label changes what is expected.
        const char* label;
        const char* item;  // the faulty child entry
        // Text the error must contain. The nestedFile test below also compares it, to tell which
        // file the error should name.
        const char* expect;
    };
    const Case cases[] = {
        {"unknown component type", R"({"name":"Bad","components":[{"type":"CtNope"},{"type":"CtDoor"}]})", "CtNope"},
        {"unknown field", R"({"name":"Bad","components":[{"type":"CtDoor","fields":{"sped":3,"speed":3}}]})", "sped"},
        {"value that does not fit", R"({"name":"Bad","components":[{"type":"CtDoor","fields":{"speed":"fast","label":"x"}}]})",
         "speed"},
        {"reference that does not resolve", R"({"name":"Bad","components":[{"type":"CtDoor","fields":{"handle":"Nowhere"}}]})",
         "Nowhere"},
        {"list of references with a bad item", R"({"name":"Bad","components":[{"type":"CtDoor","fields":{"targets":["Next",5]}}]})",
         "targets"},
        {"asset that does not exist", R"({"name":"Bad","components":[{"type":"CtDoor","fields":{"notes":"Notes/Nope"}}]})",
         "Notes/Nope"},
        {"missing template", R"({"template":"Gears/Missing","name":"Bad"})", "Gears/Missing"},
        {"template that is not JSON", R"({"template":"Gears/NotJson","name":"Bad"})", "Gears/NotJson"},
        {"template that contains itself", R"({"template":"Gears/Loop","name":"Bad"})", "Gears/Loop"},
        {"override of a component the template lacks", R"({"template":"Gears/Handle","name":"Bad","overrides":{"":{"CtDoor":{"speed":2}}}})",
         "CtDoor"},
        {"override of a child the template lacks", R"({"template":"Gears/Handle","name":"Bad","overrides":{"Nope":{"active":false}}})",
         "Nope"},
        {"member an object does not have", R"({"name":"Bad","colour":[1,0,0]})", "colour"},
        {"member a template entry does not have", R"({"template":"Gears/Handle","name":"Bad","fields":{}})", "fields"},
        {"member a component entry does not have", R"({"name":"Bad","components":[{"type":"CtDoor","feilds":{}}]})", "feilds"},
        {"bad transform", R"({"name":"Bad","transform":{"rotation":"sideways","position":[4,5,6]}})", "rotation"},
        {"child that is not an object", R"(7)", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        logs.Clear();
        // The faulty entry is placed before a good sibling, so finding Next shows that building
        // went on past the fault. Each item must therefore be one complete JSON value.
        const std::string text = std::string(R"({"name":"Root","children":[)") + c.item + R"(,{"name":"Next"}]})";
        GameObject* root = Content::InstantiateJson(Json::parse(text), "case.json");
        ASSERT_NE(root, nullptr);
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << logs.Dump();
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        // These faults sit in the nested file, which the error names instead.
        const bool nestedFile = std::string(c.expect) == "Gears/NotJson" || std::string(c.expect) == "Gears/Loop";
        if (!nestedFile) {
            EXPECT_NE(errors[0].find("case.json"), std::string::npos) << errors[0];
        }
        EXPECT_NE(Child(root, "Next"), nullptr);
        // Some faults, such as a missing template or the bare number 7, leave no object called
        // Bad, and others leave one without a CtDoor. The checks run only where both exist.
        if (GameObject* bad = Child(root, "Bad")) {
            if (auto* d = bad->GetComponent<CtDoor>()) {
                // The unknown-field case also holds a valid "speed": 3, which must still be
                // applied. Elsewhere speed is absent or refused, as with "fast", and stays at 1.
                EXPECT_FLOAT_EQ(d->speed, std::string(c.label) == "unknown field" ? 3.f : 1.f);
                EXPECT_EQ(d->handle.get(), nullptr);
                // One bad item refuses the whole list: ["Next", 5] leaves it empty rather than
                // holding Next alone.
                EXPECT_TRUE(d->targets.empty());
                EXPECT_TRUE(d->awoken());
            }
        }
        // The tree is destroyed at once so that it does not live on into the next case.
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(ContentTest, TransformRotationAcceptsEulerDegreesAndQuaternions) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    std::string err;
    ASSERT_TRUE(engine::detail::ContentBuilder::ApplyTransform(*a->transform(), Json::parse(R"({"rotation":[0,90,0]})"), err)) << err;
    // For a turn of 90 degrees about y, y is sin 45 and w is cos 45, both 0.70710678. It should
    // match the Euler form given to the other object.
    ASSERT_TRUE(engine::detail::ContentBuilder::ApplyTransform(
        *b->transform(), Json::parse(R"({"rotation":{"x":0,"y":0.70710678,"z":0,"w":0.70710678}})"), err))
        << err;
    ExpectNear(a->transform()->forward(), b->transform()->forward());
    ExpectNear(b->transform()->localEulerAngles(), {0, 90, 0});
    // A refused rotation returns false and leaves the transform as it was, still at 90 degrees.
    EXPECT_FALSE(engine::detail::ContentBuilder::ApplyTransform(*b->transform(), Json::parse(R"({"rotation":[0,0,0,0]})"), err));
    ExpectNear(b->transform()->localEulerAngles(), {0, 90, 0});
}

}  // namespace
