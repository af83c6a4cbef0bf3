/*
 * Drives an Animator through the "Runner" controller and checks which state each layer is in. A
 * test sets parameters, steps a frame so that transitions are taken, and then reads the state
 * name; Play is the exception and switches at once. Triggers are used up by the transition that
 * takes them, while bools, ints and floats keep their value. The later tests cover wrong names and
 * types, malformed controller texts and filling the controller field through the type registry.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseResourceRoot(testsupport::Fixture("anim"));
        auto* go = GameObject::Create("Model");
        animator = go->AddComponent<Animator>();
        // The loader is registered before the Load below, which needs it to turn the file into a
        // controller.
        AnimatorController::RegisterLoader();
        animator->SetController(Resources::Load<AnimatorController>("Animators/Runner"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // animator without checking its controller again.
        ASSERT_NE(animator->controller, nullptr);
    }
    // One frame of 0.1 s. Parameters take effect in here, so set them before the call and read the
    // state after it.
    void Frame() { Step(1, 0.1f); }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByOneTransition) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("ToWalk");
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");  // not on to Run in the same update
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");  // the trigger was used up
    // Both triggers are set while in Walk. Run is reached, so the transition on ToWalk is matched
    // ahead of the one on ToIdle.
    animator->SetTrigger("ToIdle");
    animator->SetTrigger("ToWalk");
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");   // the first matching transition wins
    animator->SetTrigger("ToWalk");                       // nothing in Run takes it: it waits
    animator->SetFloat("Speed", 3);
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    animator->SetFloat("Speed", 1);
    // Jump was entered in the frame before, so five frames of 0.1 s bring it to 0.5 s. The change
    // to Idle uses up that update, and the waiting ToWalk is taken one frame later.
    Step(5, 0.1f);                                        // Jump lasts 0.5 s, then Idle
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");  // the waiting trigger
    // Clears the ToIdle that was set together with ToWalk earlier and lost to it.
    animator->ResetTrigger("ToIdle");
}

TEST_F(AnimatorTest, ConditionsOnBoolsIntsAndAnyState) {
    animator->SetInteger("Level", 3);
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    animator->SetBool("Happy", true);
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Win");
    // Happy is a bool and stays true, so the condition that led to Win still holds in these
    // frames. Were Win entered again, its time would start over and the value below would be
    // lower.
    Step(3, 0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Win");  // no restart into itself
    // 0.3 s in Win gives 0.15, so the state is 2 s long. The 27 frames below bring it to 3.0 s,
    // and 3.0 / 2 = 1.5.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.15f, 1e-4);
    Step(27, 0.1f);  // a state that does not loop keeps counting past its end
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-4);
    EXPECT_TRUE(animator->GetBool("Happy"));
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    // Speed was not set in this test: 1 is the value it starts with.
    EXPECT_EQ(animator->GetFloat("Speed"), 1);
}

TEST_F(AnimatorTest, LayersRunSideBySideAndPlayJumps) {
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Smile");
    // No parameter is set here, so layer 1 moves by time alone: Smile for 0.5 s, then Blink for
    // 0.2 s.
    Step(5, 0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Blink");
    Step(2, 0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Smile");
    animator->Play("winIdle");  // unknown: logged, nothing changes
    EXPECT_EQ(logs.Count("state \"winIdle\" does not exist"), 1);
    // Play needs no frame: the new state can be read straight away.
    animator->Play("Win");
    EXPECT_TRUE(animator->IsInState("Win"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Win"));
    // The part before the dot picks the layer, so this changes layer 1.
    animator->Play("Face.Blink");
    EXPECT_EQ(animator->GetCurrentStateName(1), "Blink");
    // At normal speed Blink is over after 0.2 s. With speed 0 a full second passes and the layer
    // stays put.
    animator->speed = 0;
    Step(10, 0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Blink");

    // Coming back from inactive starts over, unless told to keep the state.
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    animator->Play("Win");
    animator->keepAnimatorStateOnDisable = true;
    // Disables the component and not its object, the other way for an Animator to go inactive.
    // With the flag set, Win survives it.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Win");
}

TEST_F(AnimatorTest, BadNamesAndTypesLogOnceAndChangeNothing) {
    struct Case {
        // A plain function pointer, so the lambdas in the table cannot capture and get the
        // animator as an argument.
        void (*call)(Animator&);
        const char* line;
    };
    const Case cases[] = {
        {[](Animator& a) { a.SetTrigger("ToFly"); }, "parameter \"ToFly\" does not exist"},
        {[](Animator& a) { a.SetBool("ToWalk", true); }, "\"ToWalk\" is a Trigger, not a Bool"},
        {[](Animator& a) { a.SetTrigger("Speed"); }, "\"Speed\" is a Float, not a Trigger"},
        {[](Animator& a) { a.SetInteger("Happy", 1); }, "\"Happy\" is a Bool, not a Int"},
    };
    for (const Case& c : cases) {
        logs.Clear();
        c.call(*animator);
        EXPECT_EQ(logs.Count(c.line), 1) << c.line << "\n" << logs.Dump();
        // The total is checked too, so a bad call cannot add a second line with other words.
        EXPECT_EQ(logs.Lines().size(), 1u);
    }
    // SetBool on ToWalk must not have armed the trigger, or this frame would move on to Walk.
    Frame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    // An Animator with no controller logs the call, reports an empty state name and must also get
    // through a frame.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    logs.Clear();
    bare->SetTrigger("ToWalk");
    EXPECT_EQ(logs.Count("without a controller"), 1);
    EXPECT_EQ(bare->GetCurrentStateName(), "");
    Frame();
}

TEST_F(AnimatorTest, MalformedControllersAreRefusedWithOneLine) {
    // In order: text that is not JSON, no layers, no states, a transition to an unknown state, a
    // condition on an undeclared parameter, an unknown parameter type, and a transition with
    // neither condition nor exit time. The last text has two faults, an unknown default state and
    // a length that is no number, yet must log one line.
    const char* cases[] = {
        "{ not json",
        R"({ "layers": [] })",
        R"({ "layers": [ { "states": [] } ] })",
        R"({ "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B", "hasExitTime": true } ] } ] })",
        R"({ "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "to": "A", "conditions": [ { "parameter": "X" } ] } ] } ] })",
        R"({ "parameters": [ { "name": "X", "type": "Color" } ], "layers": [ { "states": [ { "name": "A" } ] } ] })",
        R"({ "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A" } ] } ] })",
        R"({ "layers": [ { "defaultState": "B", "states": [ { "name": "A", "length": "long" } ] } ] })",
    };
    for (const char* text : cases) {
        logs.Clear();
        EXPECT_EQ(AnimatorController::Parse(text, "Animators/Test"), nullptr) << text;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 1) << text << "\n" << logs.Dump();
    }
    logs.Clear();
    EXPECT_EQ(Resources::Load<AnimatorController>("Animators/Broken"), nullptr);
    EXPECT_EQ(logs.Count("Animators/Broken"), 1);
    EXPECT_EQ(Resources::Load<AnimatorController>("Animators/Missing"), nullptr);
}

TEST_F(AnimatorTest, ControllerFieldLoadsTheAsset) {
    auto* other = GameObject::Create("Npc")->AddComponent<Animator>();
    // Goes through the registered field instead of SetController: read takes the JSON string as an
    // asset path and puts any failure text in err.
    const FieldInfo* field = TypeRegistry::Of<Animator>()->FindField("controller");
    ASSERT_NE(field, nullptr);
    std::string err;
    ASSERT_TRUE(field->read(other, Json("Animators/Runner"), nullptr, err)) << err;
    // The trigger is set on the second animator alone, so reaching Walk shows that the controller
    // loaded through the field really drives it.
    other->SetTrigger("ToWalk");
    Frame();
    EXPECT_EQ(other->GetCurrentStateName(), "Walk");
}

}  // namespace
