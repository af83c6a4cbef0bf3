/*
 * Drives the TestQZNative scene from both ends: button presses go through the bridge to the fake,
 * which records the actions, and SendCallback brings platform notices back, which appear as
 * message boxes after a frame. Open boxes are kept in the static TestMessageBox::uistack, which
 * the helpers read. The last test puts the desktop platform in place of the fake, so the notices
 * then come from simulated time passing.
 */
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "native/TestMessageBox.h"
#include "platform/desktop/DesktopPlatform.h"
#include "tests/native/NativeTestBase.h"

namespace {

class TestQZNativeSceneTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        engine::SceneManager::LoadScene("TestQZNative");
        // The frames let the requested scene come up, since the tests look for its buttons
        // straight after SetUp.
        Step(2);
    }

    // Gives null when the path or its Button is missing. The other tests use the result unchecked
    // and rely on the names that the load test verifies.
    engine::Button* ButtonNamed(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("UIRoot/BtnsRoot/" + name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }

    // The message boxes under UIRoot, oldest first, by their texts.
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (auto& ref : TestMessageBox::uistack) {
            // A reference to a destroyed object tests false and is skipped, so positions in the
            // returned list can differ from positions in uistack.
            if (!ref) continue;
            auto* box = ref->GetComponent<TestMessageBox>();
            texts.push_back(box && box->messageText ? box->messageText->text() : "<no text>");
        }
        return texts;
    }

    void PressOk(std::size_t index) {
        // A copy of the reference is taken because the press may remove entries from uistack; at()
        // throws if there is no such box.
        auto ref = TestMessageBox::uistack.at(index);
        ref->GetComponent<TestMessageBox>()->okBtn->Press();
        Step();
    }
};

TEST_F(TestQZNativeSceneTest, LoadsCleanlyWithItsButtons) {
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
    for (int i = 1; i <= 9; ++i) EXPECT_NE(ButtonNamed("Btn" + std::to_string(i)), nullptr) << i;
    EXPECT_NE(engine::GameObject::Find("UIRoot"), nullptr);
}

TEST_F(TestQZNativeSceneTest, ButtonsCallTheBridgeByName) {
    ButtonNamed("Btn3")->Press();
    // ASSERT ends the test here on a wrong count, so the [0] below is not reached on an empty
    // list.
    ASSERT_EQ(fake->BridgeCalls(31).size(), 1u);
    EXPECT_EQ(fake->BridgeCalls(31)[0].param(), "2");

    fake->ClearCalls();
    for (const char* name : {"Btn2", "Btn4", "Btn5", "Btn9"}) ButtonNamed(name)->Press();
    EXPECT_TRUE(fake->Actions().empty());

    ButtonNamed("Btn1")->Press();
    EXPECT_TRUE(Bridge()->s_started);
    EXPECT_EQ(fake->Actions(), std::vector<int>{137});
    EXPECT_TRUE(logs.Contains("com.xxx.xxx"));
}

TEST_F(TestQZNativeSceneTest, APointerClickReachesTheButton) {
    auto* rect = dynamic_cast<engine::RectTransform*>(ButtonNamed("Btn3")->transform());
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100,40) and
    // (300,100) give (200,70).
    const engine::Vector2 middle((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    engine::Input::InjectPointerDown(middle);
    // Press and release fall in separate frames, as a click is a press followed by a release over
    // the same button.
    Step();
    engine::Input::InjectPointerUp(middle);
    Step();
    EXPECT_EQ(fake->CountAction(31), 1);
}

TEST_F(TestQZNativeSceneTest, InterstitialNoticesStackBoxesAndOkClosesTheTop) {
    TestMessageBox::Close();  // nothing open: nothing happens
    fake->SendCallback(0, "", 119);
    fake->SendCallback(0, "", 120);
    Step();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"开始播放插屏了", "插屏停止"}));
    // These references are held apart from uistack, so the test can still ask whether a box lives
    // after its entry is gone.
    auto first = TestMessageBox::uistack[0];
    auto second = TestMessageBox::uistack[1];
    EXPECT_EQ(first->transform()->parent(), engine::GameObject::Find("UIRoot")->transform());

    // The OK of the older box closes the newer one on top.
    PressOk(0);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"开始播放插屏了"});
    PressOk(0);
    EXPECT_FALSE(first);
    EXPECT_TRUE(TestMessageBox::uistack.empty());
}

TEST_F(TestQZNativeSceneTest, LeavingTheSceneRemovesItsBridgeHandlers) {
    engine::SceneManager::LoadScene("Launch");
    Step(2);
    // The bridge outlives the scene, so a handler left on it would call into objects that no
    // longer exist.
    EXPECT_TRUE(Bridge()->OnInterstitialStart.Empty());
    EXPECT_TRUE(Bridge()->OnInterstitialClose.Empty());
    // Coming back adds them once, not twice.
    engine::SceneManager::LoadScene("TestQZNative");
    Step(2);
    fake->SendCallback(0, "", 119);
    Step();
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(TestQZNativeSceneTest, AgainstTheDesktopPlatformSide) {
    auto desktop = std::make_shared<platform::DesktopPlatform>(dataDir / "desktop");
    platform::Platform::Install(desktop);
    // An interstitial is ready only after both delays have passed in turn, with 0.1 added as
    // margin: 1 and 2 seconds would make 3.1.
    StepSeconds(desktop->bridge().settings().mediationReadySeconds + desktop->bridge().settings().adLoadSeconds + 0.1f);
    ButtonNamed("Btn1")->Press();
    ButtonNamed("Btn3")->Press();
    Step(2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"开始播放插屏了"});
    // Once the ad's running time is over the close notice arrives, and its box joins the first,
    // whose OK was not pressed.
    StepSeconds(desktop->bridge().settings().interstitialSeconds + 0.1f);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"开始播放插屏了", "插屏停止"}));
}

}  // namespace
