/*
 * Feeds raw native messages to Native_Callback and checks which handlers run, what happens to the
 * listener volume and what is logged. A message is tag, value and action joined by "#$#"; the
 * action picks the behaviour, and one that has no row goes to last_callback_delegate with its tag
 * and value. RecordEverything hooks the handlers so that they write into fired, which the table
 * compares after each send. The remaining tests cover muting, the kept callback, purchases,
 * quitting and delivery through the root object.
 */
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZProductCatalogue.h"
#include "native/sound/YHSound2D.h"
#include "tests/native/NativeTestBase.h"

namespace {

class QZNativeCallbackTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        app = CreateRoot();
        Step();
    }

    // Every handler of the bridge and the root object writes what it saw into fired.
    void RecordEverything() {
        auto* q = Bridge();
        // put is copied into each handler by [=], because the handlers outlive this method and
        // must not refer to its locals. It still holds this, so the fixture has to exist while
        // callbacks run.
        auto put = [this](std::string s) { fired.push_back(std::move(s)); };
        q->OnInterstitialStart.Add([=] { put("InterstitialStart"); });
        q->OnInterstitialClose.Add([=] { put("InterstitialClose"); });
        q->OnInterstitialFail = [=] { put("InterstitialFail"); };
        q->OnAdsClick.Add([=](int kind) { put("AdsClick:" + std::to_string(kind)); });
        q->OnRewardedVideoReward = [=](const std::string& key, int tag) { put("Reward:" + key + ":" + std::to_string(tag)); };
        q->OnRewardedVideoStart.Add([=](const std::string& key, int tag) { put("VideoStart:" + key + ":" + std::to_string(tag)); });
        q->OnRewardedVideoClose.Add([=](const std::string& key, int tag) { put("VideoClose:" + key + ":" + std::to_string(tag)); });
        q->OnSubscription = [=](const std::string& v) { put("Subscription:" + v); };
        q->OnIapFail = [=](const std::string& v) { put("IapFail:" + v); };
        q->OnShowGDPRDialog = [=] { put("Consent"); };
        q->OnFeedListShow = [=] { put("FeedShow"); };
        q->OnFeedListHide = [=] { put("FeedHide"); };
        q->OnHuaWeiGiftCodeSuccessed = [=] { put("Gift"); };
        q->OnRealNameAuthenticationSuceess.Add([=] { put("RealNameOk"); });
        q->OnRealNameAuthenticationUIClose.Add([=] { put("RealNameClose"); });
        q->last_callback_delegate = [=](int tag, const std::string& v) { put("kept:" + std::to_string(tag) + ":" + v); };
        app->onMoreGameEventCallback.Add([=](YHApplication::MoreGameEvent e) { put("More:" + std::to_string(static_cast<int>(e))); });
    }

    YHApplication* app = nullptr;
    std::vector<std::string> fired;
};

TEST_F(QZNativeCallbackTest, DispatchTable) {
    RecordEverything();
    // Reward, start and close report this key and not the value in the message: "4#$#x#$#53" gives
    // "Reward:coins:4", and x appears nowhere.
    Bridge()->s_lastRewardedVideoKey = "coins";
    // Lies between silence (0) and full volume (1), so a row that moves the volume either way can
    // be told from one that leaves it alone.
    constexpr float kUnchanged = 0.5f;
    struct Case {
        std::string message;
        std::vector<std::string> fired;
        float volume = kUnchanged;
        int errors = 0;
    };
    // A row gives the message, the expected records, then volume and error count where they differ
    // from the defaults. "4#$#x#$#54" parses to tag 4 and action 54, records "VideoStart:coins:4"
    // and drops the volume to 0; "4#$#x#$#55" brings it back to 1. "+7" reads as tag 7, but "+-7"
    // is an error, and so is 99999999999, which exceeds a 32-bit int.
    const std::vector<Case> cases = {
        {"4#$#x#$#53", {"Reward:coins:4"}},
        {"4#$#x#$#54", {"VideoStart:coins:4"}, 0.f},
        {"4#$#x#$#55", {"VideoClose:coins:4"}, 1.f},
        {"0#$##$#119", {"InterstitialStart"}, 0.f},
        {"0#$##$#120", {"InterstitialClose"}, 1.f},
        {"0#$##$#121", {"InterstitialFail"}},
        {"0#$##$#94", {}, 0.f},
        {"0#$##$#95", {}, 1.f},
        {"0#$##$#74", {}},
        {"0#$#3#$#122", {"AdsClick:3"}},
        {"0#$#three#$#122", {}, kUnchanged, 1},
        {"0#$#+-3#$#122", {}, kUnchanged, 1},
        {"0#$#sub#$#127", {"Subscription:sub"}},
        {"0#$#no money#$#129", {"IapFail:no money"}},
        {"0#$##$#131", {"Consent"}},
        {"0#$##$#141", {"FeedShow"}},
        {"0#$##$#142", {"FeedHide"}},
        {"0#$##$#109", {"Gift"}},
        {"0#$##$#8002", {"RealNameOk"}},
        {"0#$##$#8003", {"RealNameClose"}},
        {"0#$##$#68", {"More:0"}},
        {"0#$##$#69", {"More:1"}},
        {"0#$##$#70", {"More:2"}},
        // No row: the kept callback gets (tag, value).
        {"7#$#v#$#71", {"kept:7:v"}},
        {"-3#$##$#130", {"kept:-3:"}},
        {"+7#$#v#$#9999", {"kept:7:v"}},
        // Broadcast without a comma.
        {"0#$#nocomma#$#56", {}},
        // Not three fields: dropped with a warning, also when the value holds the separator.
        {"", {}},
        {"1#$#v", {}},
        {"1#$#a#$#b#$#53", {}},
        // Tag or action not a decimal integer: an error line and nothing else.
        {"x#$#v#$#53", {}, kUnchanged, 1},
        {"#$#v#$#53", {}, kUnchanged, 1},
        {"1#$#v#$#5 3", {}, kUnchanged, 1},
        {"1#$#v#$#53.0", {}, kUnchanged, 1},
        {"1#$#v#$#99999999999", {}, kUnchanged, 1},
        // One optional sign only.
        {"+-7#$#v#$#71", {}, kUnchanged, 1},
        {"1#$#v#$#+-53", {}, kUnchanged, 1},
        {"1#$#v#$#-+53", {}, kUnchanged, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Records, log and volume are shared by the rows, so they are reset before each message;
        // otherwise a row could pass on what the previous one left.
        fired.clear();
        logs.Clear();
        YHSound2D::SetListenerVolume(kUnchanged);
        Bridge()->Native_Callback(c.message);
        EXPECT_EQ(fired, c.fired);
        EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), c.volume);
        EXPECT_EQ(logs.Count(engine::LogType::Error), c.errors) << logs.Dump();
    }
    EXPECT_TRUE(Bridge()->IsRewardItemUnlocked("coins"));
    EXPECT_FALSE(Bridge()->IsRewardItemUnlocked("never shown"));
}

TEST_F(QZNativeCallbackTest, MessagesOfOtherFieldCountsAreDroppedWithOneWarning) {
    RecordEverything();
    // A flood of separators is refused after the fourth field, not split whole.
    std::string flood;
    // 4 << 20 is 4,194,304 separators, about 12.6 million characters. Splitting it whole would
    // build more than four million fields before the count could be refused.
    for (int i = 0; i < 4 << 20; ++i) flood += "#$#";
    for (const std::string& message : {std::string(""), std::string("1#$#v"), std::string("1#$#a#$#b#$#53"), flood}) {
        logs.Clear();
        Bridge()->Native_Callback(message);
        EXPECT_TRUE(fired.empty());
        EXPECT_EQ(logs.Count("not a message of three fields"), 1) << message.substr(0, 20);
        // The warning may not carry the whole message: with the flood that would be megabytes in
        // one log line.
        EXPECT_LT(logs.Dump().size(), 400u);
    }
}

TEST_F(QZNativeCallbackTest, HandlersThatAreNotSetAreSkippedAndStillHandled) {
    // A handled callback never reaches the kept one; an unhandled one does.
    std::vector<int> reachedKept;
    Bridge()->last_callback_delegate = [&](int tag, const std::string&) { reachedKept.push_back(tag); };
    // These actions have a meaning of their own, so they count as handled even with no handler
    // set. The action number doubles as the tag, so one that leaked through would be named in
    // reachedKept.
    for (int action : {53, 54, 55, 68, 69, 70, 109, 119, 120, 121, 122, 127, 129, 131, 141, 142, 8002, 8003}) {
        Bridge()->Native_Callback(std::to_string(action) + "#$#1#$#" + std::to_string(action));
    }
    // 999 has no meaning of its own, so tag 7 arrives, which also shows that the delegate was
    // still in place during the loop.
    Bridge()->Native_Callback("7#$#1#$#999");
    EXPECT_EQ(reachedKept, std::vector<int>{7});
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
    EXPECT_TRUE(Bridge()->IsRewardItemUnlocked("")) << "53 before any rewarded video unlocks the empty key";
}

TEST_F(QZNativeCallbackTest, VolumeComesBackOnlyWhenNotMuted) {
    // While muted, the closing actions 55 and 120 must leave the volume at 0. After unmuting, 119
    // silences again and 95 raises it to 1.
    YHSound2D::SetMute(true);
    Bridge()->Native_Callback("0#$##$#54");
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    Bridge()->Native_Callback("0#$##$#55");
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    Bridge()->Native_Callback("0#$##$#120");
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    YHSound2D::SetMute(false);
    Bridge()->Native_Callback("0#$##$#119");
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 0.f);
    Bridge()->Native_Callback("0#$##$#95");
    EXPECT_FLOAT_EQ(YHSound2D::ListenerVolume(), 1.f);
}

TEST_F(QZNativeCallbackTest, AMessageBoxLeavesNoKeptCallback) {
    bool kept = false;
    Bridge()->last_callback_delegate = [&](int, const std::string&) { kept = true; };
    // Passing nullptr replaces the callback set just above, so action 71, which the table shows
    // reaching a kept callback, now finds none.
    Bridge()->CallAction_Void_Callback(7, -1, "Title|Message", nullptr);
    const auto calls = fake->BridgeCalls(7);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tag(), -1);
    EXPECT_EQ(calls[0].param(), "Title|Message");
    Bridge()->Native_Callback("1#$#v#$#71");
    EXPECT_FALSE(kept);
}

TEST_F(QZNativeCallbackTest, PurchaseStoresTheProductRemovesAdsAndReports) {
    QZProductCatalogue::SetLookup([](const std::string& id) { return id == "sku.noads" || id == "sku.bundle"; });
    std::vector<std::string> retried;
    std::vector<std::string> kept;
    Bridge()->OnInAppPurchaseRetrySuccess = [&](const std::string& id) { retried.push_back(id); };

    // No kept callback is set yet, so the id goes to the retry handler. The product is stored as
    // 1, ads are marked removed and action 35, the one RemoveBanner sends, goes out once.
    Bridge()->Native_Callback("5#$#sku.noads#$#11");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sku.noads"), 1);
    EXPECT_TRUE(Bridge()->IsAdsRemoved());
    EXPECT_EQ(fake->CountAction(35), 1);
    EXPECT_EQ(retried, (std::vector<std::string>{"sku.noads"}));

    // With a kept callback it gets the purchase instead of the retry handler.
    Bridge()->last_callback_delegate = [&](int tag, const std::string& v) { kept.push_back(std::to_string(tag) + ":" + v); };
    Bridge()->Native_Callback("6#$#sku.bundle#$#11");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("sku.bundle"), 1);
    EXPECT_EQ(fake->CountAction(35), 2);
    EXPECT_EQ(kept, (std::vector<std::string>{"6:sku.bundle"}));
    EXPECT_EQ(retried.size(), 1u);

    // Ids the store does not sell write nothing and reach nobody.
    for (const char* id : {"", "isFirstRunAfterInstall", "unknown.sku"}) {
        SCOPED_TRACE(id);
        logs.Clear();
        Bridge()->Native_Callback(std::string("7#$#") + id + "#$#11");
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(id));
        EXPECT_EQ(logs.Count("ignored"), 1);
    }
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(fake->CountAction(35), 2);
}

TEST_F(QZNativeCallbackTest, StoreTableProductsAreKnownAndOthersAreNot) {
    EXPECT_TRUE(QZProductCatalogue::IsKnownProductId("st20210914mvlnoads"));
    EXPECT_TRUE(QZProductCatalogue::IsKnownProductId("st20210926mvlbundle299"));
    EXPECT_FALSE(QZProductCatalogue::IsKnownProductId("NoAds")) << "a product key is not a store id";
    EXPECT_FALSE(QZProductCatalogue::IsKnownProductId(""));
}

TEST_F(QZNativeCallbackTest, PurchaseWithoutAnyHandlerGoesNowhere) {
    // With this switch off the purchase is still stored, yet ads stay and action 35 is not sent.
    Bridge()->s_removeAdsByPurchaseAnything = false;
    Bridge()->Native_Callback("5#$#st20210914mvlnoads#$#11");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("st20210914mvlnoads"), 1);
    EXPECT_FALSE(Bridge()->IsAdsRemoved());
    EXPECT_EQ(fake->CountAction(35), 0);
}

TEST_F(QZNativeCallbackTest, QuitCallbackQuits) {
    engine::Application::ClearQuitRequest();
    Bridge()->Native_Callback("0#$##$#16");
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(QZNativeCallbackTest, MessagesArriveThroughTheRootObject) {
    std::vector<std::string> got;
    Bridge()->OnInterstitialClose.Add([&] { got.push_back("closed"); });
    fake->SendCallback(0, "", 120);
    // SendCallback queues the message and the bridge gets it in the next step, so nothing has run
    // yet.
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"closed"}));
}

}  // namespace
