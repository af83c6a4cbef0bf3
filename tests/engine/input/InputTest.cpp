/*
 * Checks how pointer input is handed to frames. Positions set directly are gathered up and become
 * one delta in the next frame, while injected events wait in a queue and are used up one per
 * frame. The tests set or inject first, then step, then read, since a change shows only after a
 * step.
 */
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Input state is static, so it is cleared both before and after a test.
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
};

// What a component sees in Update.
class DeltaProbe : public Component {
public:
    Vector2 delta{0, 0};
    void Update() override { delta = Input::pointerDelta(); }
};

TEST_F(InputTest, BackendMotionBetweenOrDuringFramesGivesTheNextFrameItsDelta) {
    auto* probe = GameObject::Create("Probe")->AddComponent<DeltaProbe>();
    Input::SetPointerPosition({10, 10});
    Step();
    // Between frames, as a window's event pump does.
    Input::SetPointerPosition({12, 11});
    Input::SetPointerPosition({15, 12});
    Step();
    // Measured from (10, 10) to (15, 12): both moves are summed, not just the last one of (3, 1).
    EXPECT_EQ(probe->delta, Vector2(5, 2));
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 12, 0));
    Step();
    EXPECT_EQ(probe->delta, Vector2(0, 0));
    // During a frame (after this frame's reads): counted once, in the next frame.
    EXPECT_EQ(Input::pointerDelta(), Vector2(0, 0));
    Input::SetPointerPosition({20, 12});
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 12, 0));
    Step();
    EXPECT_EQ(probe->delta, Vector2(5, 0));
    // The axis is a tenth of the pointer delta here: 5 gives 0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
    Step();
    EXPECT_EQ(probe->delta, Vector2(0, 0));
}

TEST_F(InputTest, QueuedEventsAreTakenOnePerFrame) {
    Input::InjectPointerDown({1, 1});
    Input::InjectPointerMove({4, 5});
    Input::InjectPointerUp({4, 5});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step();
    // From (1, 1) to (4, 5); the press was used up in the frame before.
    EXPECT_EQ(Input::pointerDelta(), Vector2(3, 4));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::queuedEvents(), 0);
}

}  // namespace
