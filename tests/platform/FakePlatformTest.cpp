/*
 * Checks the scripted platform that other tests can use in place of a real one. A test sets
 * answers, replies or objects on FakePlatform, calls through NativeClass as game code would, and
 * then reads the recorded calls or the messages a CallbackSink received. Answers return within the
 * call, while callbacks wait for later frames, so those tests step the engine.
 */
#include <memory>

#include "engine/Engine.h"
#include "platform/NativeClass.h"
#include "platform/Platform.h"
#include "platform/fake/FakeObject.h"
#include "platform/fake/FakePlatform.h"
#include "tests/platform/CallbackSink.h"
#include "tests/support/EngineTest.h"

namespace {

using platform::FakePlatform;

class FakePlatformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<FakePlatform>();
        platform::Platform::Install(fake);
        sink = CallbackSink::Create();
    }
    // Uninstalls the fake before releasing it, so Platform does not go on using it in the next
    // test.
    void TearDown() override {
        platform::Platform::Uninstall();
        fake.reset();
        EngineTest::TearDown();
    }

    platform::NativeClass bridge{"yh.utils.QZLibraryAndroidEngine"};
    std::shared_ptr<FakePlatform> fake;
    CallbackSink* sink = nullptr;
};

TEST_F(FakePlatformTest, RecordsCallsAndAnswersPerAction) {
    fake->SetAnswer(126, "AUDIT");
    // An answer can be a fixed text or a function of the parameter. An action without a script,
    // such as 105 below, answers with an empty string and is still recorded.
    fake->SetAnswer(52, [](const std::string& key) { return key == "coins" ? std::string("1") : std::string("0"); });

    EXPECT_EQ(bridge.CallStaticString("android_callaction_retstring", {126, ""}), "AUDIT");
    EXPECT_EQ(bridge.CallStaticString("android_callaction_retstring", {52, "coins"}), "1");
    EXPECT_EQ(bridge.CallStaticString("android_callaction_retstring", {52, "skin"}), "0");
    EXPECT_EQ(bridge.CallStaticString("android_callaction_retstring", {105, ""}), "");
    bridge.CallStatic("android_callaction_void", {13, ""});
    // The arguments are action, tag and parameter, which is how the recorded call yields tag -1
    // and "title".
    bridge.CallStatic("android_callaction_void_callback", {7, -1, "title"});

    EXPECT_EQ(fake->Actions(), (std::vector<int>{126, 52, 52, 105, 13, 7}));
    const auto box = fake->BridgeCalls(7);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].tag(), -1);
    EXPECT_EQ(box[0].param(), "title");
    EXPECT_EQ(fake->CountAction(52), 2);
}

TEST_F(FakePlatformTest, RepliesArriveOnTimeLateTwiceOrNever) {
    // A reply holds tag, parameter, action, delay in frames and number of deliveries. An empty tag
    // takes the one of the call, here 9. A count of 2 delivers the message twice and a count of 0
    // never sends it.
    fake->ReplyTo(51, {FakePlatform::Reply{std::nullopt, "k", 54, 0, 1},
                       FakePlatform::Reply{std::nullopt, "k", 53, 3, 1},
                       FakePlatform::Reply{std::nullopt, "k", 55, 3, 2},
                       FakePlatform::Reply{std::nullopt, "k", 56, 0, 0}});
    bridge.CallStatic("android_callaction_void_callback", {51, 9, "k"});
    // Nothing may arrive inside the call itself, since a caller may not be ready for its answer
    // before it returns.
    EXPECT_TRUE(sink->received.empty());

    Step();
    EXPECT_EQ(sink->received, (std::vector<std::string>{"9#$#k#$#54"}));
    // Three frames have now run and the replies with a delay of 3 are still waiting. Two more
    // frames bring all of them, in the order they were scripted.
    Step(2);
    EXPECT_EQ(sink->received.size(), 1u);
    Step(2);
    EXPECT_EQ(sink->received, (std::vector<std::string>{"9#$#k#$#54", "9#$#k#$#53", "9#$#k#$#55", "9#$#k#$#55"}));
    Step(5);
    EXPECT_EQ(sink->received.size(), 4u);
    EXPECT_EQ(fake->PendingCallbacks(), 0u);
}

TEST_F(FakePlatformTest, InjectedCallbacksAndScriptedObjects) {
    fake->SendCallback(3, "a,b", 56);
    Step();
    EXPECT_EQ(sink->received, (std::vector<std::string>{"3#$#a,b#$#56"}));

    auto helper = std::make_shared<platform::FakeObject>("IabHelper");
    helper->SetAnswer("syncIabInfo", true);
    auto activity = std::make_shared<platform::FakeObject>("Activity");
    activity->SetAnswer("getIabHelper", platform::Value(platform::NativeObjectPtr(helper)));
    fake->SetActivity(activity);

    auto got = platform::Platform::Side().CurrentActivity()->Call("getIabHelper", {}).AsObject();
    ASSERT_EQ(got, helper);
    EXPECT_TRUE(got->Call("syncIabInfo", {}).AsBool());
    // An unscripted method returns null but is counted, so a test can check for the call without
    // preparing an answer.
    EXPECT_TRUE(got->Call("purchaseItem", {"sku"}).IsNull());
    EXPECT_EQ(helper->CountCalls("purchaseItem"), 1);
    EXPECT_EQ(helper->calls().back().args[0].AsString(), "sku");

    fake->SetStatic("com.tarvi.utils.GameAnalyticsHelper", "isInitialized", [](const platform::Args&) { return platform::Value(true); });
    EXPECT_TRUE(platform::NativeClass("com.tarvi.utils.GameAnalyticsHelper").CallStaticBool("isInitialized"));
    EXPECT_TRUE(platform::NativeClass("com.tarvi.utils.AppLovinCrossPromo").CallStatic("isReady").IsNull());
}

// Uses no fixture, so no platform is installed for it, and the Uninstall removes any left by an
// earlier test. Calls, the activity and new objects all come back null instead of failing.
TEST(PlatformTest, WithoutAnInstalledSideEveryCallIsNull) {
    platform::Platform::Uninstall();
    EXPECT_TRUE(platform::NativeClass("any.Class").CallStatic("m", {1, 2.5f, "x"}).IsNull());
    EXPECT_EQ(platform::Platform::Side().CurrentActivity(), nullptr);
    EXPECT_EQ(platform::NativeClass("any.Class").New(), nullptr);
}

TEST_F(FakePlatformTest, DelayedCallbacksStillArriveAfterAnEngineRestart) {
    fake->SendMessage("_QZLibraryEngine_", "Native_Callback", "before", 1, 1);
    Step(3);
    ASSERT_EQ(sink->received, std::vector<std::string>{"before"});
    engine::Engine::Shutdown();

    // The earlier sink belonged to the engine that was shut down, so a new one has to stand under
    // the same name before the next message is due.
    sink = CallbackSink::Create();
    // The delay of one frame has to be counted by the restarted engine. If the fake stayed tied to
    // the old one, this message would never arrive.
    fake->SendMessage("_QZLibraryEngine_", "Native_Callback", "after", 1, 1);
    Step(3);
    EXPECT_EQ(sink->received, std::vector<std::string>{"after"});
}

}  // namespace
