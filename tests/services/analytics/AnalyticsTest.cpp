// The analytics wrappers: each waits for the ad mediation SDK and the user's analytics
// choice; GameAnalytics keeps its events until its native SDK answers ready, however late;
// Adjust without a token stays uninitialised and drops its events.
#include "engine/scene/GameObject.h"
#include "platform/AnalyticsProtocol.h"
#include "platform/fake/FakeObject.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/analytics/FacebookEventHelper.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "tests/native/NativeTestBase.h"

namespace {

using platform::AnalyticsProtocol;

// Holds the switches the wrappers wait for. mediationReady answers action 7050, gaReady answers
// isInitialized on the GameAnalytics object, and GDPRChecked stands for the settled choice. Tests
// flip them, let time pass and count the calls that reach the fake SDK classes.
class AnalyticsTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        // The user's choice is settled (no consent scene needed) unless a test says not.
        GdprInit::GDPRChecked = true;
        fake->SetAnswer(126, "GOOGLE_PLAY");
        // Answered by a function, so a later change of mediationReady is seen at the next question
        // without setting the answer again.
        fake->SetAnswer(7050, [this](const std::string&) { return mediationReady ? "1" : "0"; });
        // ga is filled only when the GameAnalytics object is created, so a null ga in a test means
        // that SDK has not been started.
        fake->SetObjectClass(AnalyticsProtocol::kGameAnalyticsClass, [this](const platform::Args&) {
            ga = std::make_shared<platform::FakeObject>(AnalyticsProtocol::kGameAnalyticsClass);
            ga->SetMethod("isInitialized", [this](const platform::Args&) { return platform::Value(gaReady); });
            return ga;
        });
    }
    // Counts calls by class and method name; each comparison adds 0 or 1.
    int StaticCalls(const std::string& className, const std::string& method) const {
        int n = 0;
        for (const auto& c : fake->calls()) n += c.className == className && c.method == method;
        return n;
    }
    std::vector<int> LevelsSent() const {
        std::vector<int> out;
        // Before the SDK object exists nothing can have been sent, so the list is empty.
        if (!ga) return out;
        for (const auto& c : ga->calls()) {
            // The second argument is the level number: TrackLevelEvent(1, 4, 0) shows up here as
            // 4.
            if (c.method == "trackLevelEvent") out.push_back(c.args[1].AsInt());
        }
        return out;
    }

    bool mediationReady = false;
    bool gaReady = false;
    std::shared_ptr<platform::FakeObject> ga;
};

TEST_F(AnalyticsTest, WrappersStartOnceTheMediationIsReady) {
    AdjustEventHelper::Init("", "k7w2m9q4x1cz");
    FacebookEventHelper::Init();
    GameAnalyticsHelper::SetGameAnalyticsConfig("", "", "key", "secret");
    GameAnalyticsHelper::Init();
    Step(1);
    // Nearly five seconds without the mediation. The wrapper asks again about once a second and
    // logs each delay, hence at least five messages.
    StepSeconds(4.9f);
    EXPECT_FALSE(AdjustEventHelper::IsInitialized());
    EXPECT_EQ(ga, nullptr);
    const int delays = logs.Count("Max SDK Not Initialized. Delay Adjust Initialization.");
    EXPECT_GE(delays, 5);
    mediationReady = true;
    // Long enough for one more check, which now succeeds. The number of delay messages must
    // therefore stay where it was.
    StepSeconds(1.1f);
    EXPECT_EQ(logs.Count("Max SDK Not Initialized. Delay Adjust Initialization."), delays);
    EXPECT_TRUE(AdjustEventHelper::IsInitialized());
    EXPECT_TRUE(AdjustPurchase::Instance);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "onCreate"), 1);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kFacebookClass, "init"), 1);
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->CountCalls("init"), 1);

    AdjustEventHelper::TrackPurchaseEvent(1.99, "USD", "");
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "trackEvent"), 1);
}

TEST_F(AnalyticsTest, AdjustWithoutATokenIsNotInitialised) {
    // The mediation is ready and the choice is settled, so the empty token is the only thing that
    // can stop the start.
    mediationReady = true;
    AdjustEventHelper::Init("", "");
    Step(2);
    EXPECT_FALSE(AdjustEventHelper::IsInitialized());
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "onCreate"), 0);
    // An event before the start is dropped with a log line and is not kept for later, unlike those
    // of GameAnalytics.
    AdjustEventHelper::TrackPurchaseEvent(1.99, "USD", "");
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "trackEvent"), 0);
    EXPECT_EQ(logs.Count("Track Purchase Event Before Adjust SDK Initialization."), 1);
}

TEST_F(AnalyticsTest, GameAnalyticsQueueIsSentWheneverTheSdkBecomesReady) {
    GameAnalyticsHelper::SetGameAnalyticsConfig("", "", "key", "secret");
    GameAnalyticsHelper::Init();
    // Tracked while even the mediation is not ready; it must survive both waits and still go out
    // first among the levels.
    GameAnalyticsHelper::TrackLevelEvent(1, 1, 0);
    mediationReady = true;
    StepSeconds(1.1f);
    ASSERT_NE(ga, nullptr);
    // The native object exists by now but answers not ready, so this purchase is kept as well.
    GameAnalyticsHelper::TrackPurchaseEvent(2, "USD", "sku", "item", "", "");
    GameAnalyticsHelper::TrackLevelEvent(2, 2, 0);  // the Java SDK still answers not ready
    Step(3);
    EXPECT_TRUE(LevelsSent().empty());
    gaReady = true;
    // A single frame after the SDK answers ready is enough to send what was kept, with the levels
    // in the order they were tracked.
    Step(1);
    EXPECT_EQ(LevelsSent(), (std::vector<int>{1, 2}));
    // Purchases go first.
    ASSERT_GE(ga->calls().size(), 2u);
    // -1 means not seen yet, and the < 0 tests keep the first position of each kind. The purchase
    // was tracked after level 1 but has to be sent before it.
    int purchaseAt = -1, levelAt = -1;
    for (std::size_t i = 0; i < ga->calls().size(); ++i) {
        if (ga->calls()[i].method == "trackPurchaseEvent" && purchaseAt < 0) purchaseAt = static_cast<int>(i);
        if (ga->calls()[i].method == "trackLevelEvent" && levelAt < 0) levelAt = static_cast<int>(i);
    }
    EXPECT_LT(purchaseAt, levelAt);
    // Once the SDK is ready an event goes straight out, with no frame in between.
    GameAnalyticsHelper::TrackLevelEvent(3, 3, 0);
    EXPECT_EQ(LevelsSent(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AnalyticsTest, GameAnalyticsNeedsItsKeysOnGooglePlay) {
    // The empty last argument is the missing secret. Init() then creates no scene object, and a
    // tracked event ends in a log line.
    GameAnalyticsHelper::SetGameAnalyticsConfig("", "", "key", "");
    GameAnalyticsHelper::Init();
    EXPECT_EQ(engine::GameObject::Find(GameAnalyticsHelper::kObjectName), nullptr);
    GameAnalyticsHelper::TrackLevelEvent(1, 1, 0);
    EXPECT_EQ(logs.Count("GameAnaltyics Not Initialized When Track Level Event."), 1);
}

TEST_F(AnalyticsTest, EditorStandInLogsAndAnswersInitialised) {
    GADummyNativeHelper dummy;
    dummy.Init("key", "secret");
    EXPECT_TRUE(dummy.IsNativeSDKInitialized());
    // The log names action 2 as LevelComplete and takes 17, the second argument, as the level.
    dummy.TrackLevelEvent(2, 17, 0);
    dummy.TrackPurchaseEvent(1, "USD", "sku", "item", "", "");
    EXPECT_EQ(logs.Count("Game Analytics Initialize in Editor Mode."), 1);
    EXPECT_EQ(logs.Count("Game Analytics Track Level Event in Editor Mode! Action : LevelComplete, Level : 17."), 1);
    EXPECT_EQ(logs.Count("Game Analytics Track Purchase Event in Editor Mode!"), 1);
}

// Allowed (true) or declined (false) once the user chooses.
class AnalyticsConsentTest : public AnalyticsTest, public testing::WithParamInterface<bool> {};

TEST_P(AnalyticsConsentTest, NoSdkStartsAndNoEventLeavesBeforeTheChoiceAndNoneWhenDeclined) {
    const bool allow = GetParam();
    // Undoes the settled choice from SetUp(). With the mediation ready, the choice is all that
    // holds the SDKs back.
    GdprInit::GDPRChecked = false;  // the probe is still asking
    mediationReady = true;
    AdjustEventHelper::Init("", "k7w2m9q4x1cz");
    FacebookEventHelper::Init();
    GameAnalyticsHelper::SetGameAnalyticsConfig("", "", "key", "secret");
    GameAnalyticsHelper::Init();
    Step(1);
    // Tracked before the choice. When analytics is allowed it is delivered later; when declined it
    // must never leave.
    GameAnalyticsHelper::TrackLevelEvent(1, 4, 0);
    StepSeconds(3.f);
    // The purchase verifier is part of buying and starts with the mediation.
    EXPECT_TRUE(AdjustPurchase::Instance);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "onCreate"), 0);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "addSessionCallbackParameter"), 0);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kFacebookClass, "init"), 0);
    EXPECT_EQ(ga, nullptr);

    // The user leaves the consent scene with a choice.
    engine::PlayerPrefs::SetInt(Gdpr::ANALYTICS, allow ? 0 : 1);
    engine::PlayerPrefs::SetInt(Gdpr::UserChoose, 1);
    // Called after both preferences are stored, so the choice is complete when the waiting
    // wrappers go on. Gdpr::ANALYTICS holds a refusal, not a consent: 0 allows and 1 declines.
    ConsentGate::Settle();
    // Set before the time passes, so a GameAnalytics object started in that second can send its
    // kept events at once.
    gaReady = true;
    StepSeconds(1.1f);
    GameAnalyticsHelper::TrackLevelEvent(2, 4, 0);
    AdjustEventHelper::TrackPurchaseEvent(1.99, "USD", "");
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "onCreate"), allow ? 1 : 0);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "trackEvent"), allow ? 1 : 0);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kFacebookClass, "init"), allow ? 1 : 0);
    // The two 4s are the event tracked before the choice and the one after it. A declined user has
    // neither, the earlier one included.
    EXPECT_EQ(LevelsSent(), allow ? (std::vector<int>{4, 4}) : std::vector<int>{});
    // The start's answer activates the app; an unasked one for a declined user does not.
    fake->SendMessage(FacebookEventHelper::kObjectName, AnalyticsProtocol::kFacebookInitAnswer, "1");
    Step(2);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kFacebookClass, "activateApp"), allow ? 1 : 0);
    // What follows needs running SDKs, which a declined user does not have.
    if (!allow) return;

    // Withdrawn later in the run: nothing more leaves.
    engine::PlayerPrefs::SetInt(Gdpr::ANALYTICS, 1);
    // Only the preference has changed and Settle() is not called again, so the choice is read for
    // each event. The counts stay at the two levels and one purchase sent before.
    GameAnalyticsHelper::TrackLevelEvent(3, 4, 0);
    AdjustEventHelper::TrackPurchaseEvent(1.99, "USD", "");
    EXPECT_EQ(LevelsSent().size(), 2u);
    EXPECT_EQ(StaticCalls(AnalyticsProtocol::kAdjustClass, "trackEvent"), 1);
}

// testing::Bool() runs the test with false and with true; the function turns these into the name
// endings Declined and Allowed.
INSTANTIATE_TEST_SUITE_P(Choices, AnalyticsConsentTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Allowed" : "Declined"); });

}  // namespace
