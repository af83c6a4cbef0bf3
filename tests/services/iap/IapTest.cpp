// Purchases: the answers of the store and the verifier and what each grants (once), the
// message fields, the restore paths and the start-up re-grant, against a scripted helper;
// and the desktop store's outcomes end to end.
#include "engine/core/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "gamedata/tables/StoreTemplate.h"
#include "platform/StoreProtocol.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/fake/FakeObject.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/iap/IapManager.h"
#include "tests/services/tracking/TrackingFixture.h"

namespace {

using engine::PlayerPrefs;
using platform::StoreProtocol;
using R = IapManager::IapResult;

// The NoAds, ShopBundle and PopBundle rows of the store table sell these three ids. The first is a
// one-time product; the shop bundle is consumable and can be bought again.
const std::string kNoAds = "st20210914mvlnoads";
const std::string kBundle = "st20210926mvlbundle499";
const std::string kPop = "st20210926mvlbundle299";

// The separator is added once the text is non-empty, so the first field, the message code, must
// not be empty. Later empty fields keep their place: {"12100", ""} ends in a separator.
std::string Msg(std::initializer_list<std::string> fields) {
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty()) out += StoreProtocol::kSeparator;
        out += f;
    }
    return out;
}

// Builds the seven-field answer to a purchase. In these tests result 0 is paid, 1 is already
// owned, 100 is cancelled and 400 is failed; the token in the last field is what gets verified.
std::string Purchase(int result, const std::string& sku, const std::string& token) {
    return Msg({"12110", std::to_string(result), sku, "GPA.1", "0", "pkg", token});
}

// Stands in for both outside parties. Send plays the store's message to the manager, and Answer
// plays the verifier's reply to a request recorded earlier, so a test decides the order and timing
// of both.
class IapTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        fake->SetAnswer(126, "GOOGLE_PLAY");
        helper = std::make_shared<platform::FakeObject>("IabHelper");
        auto activity = std::make_shared<platform::FakeObject>("Activity");
        // The manager reaches the store helper through the activity, so both fakes and the
        // verifier must be in place before Init, which already syncs with the helper.
        activity->SetAnswer(StoreProtocol::kGetHelper, platform::Value(platform::NativeObjectPtr(helper)));
        fake->SetActivity(activity);
        // Records the request and returns nothing; the verdict comes later through Answer. The id
        // in the fifth argument is what ties a reply to its request.
        fake->SetStatic(StoreProtocol::kVerifierClass, StoreProtocol::kVerify, [this](const platform::Args& args) {
            verifyRequests.push_back({args[0].AsString(), args[1].AsString(), args[4].AsString()});
            return platform::Value();
        });
        IapManager::Init(IapManager::SDKType::Adjust);
        Pump();
    }

    struct Verify {
        std::string sku, token, id;
    };

    void Send(const std::string& message) { IapManager::Instance->Iap_Native_Callback(message); }
    // The verifier's answer to the n-th request, then the frame the manager waits.
    void Answer(std::size_t request, const std::string& state) {
        // at() throws when no such request was made, so a test that expects a verification fails
        // here and does not read past the end.
        engine::Json j{{"id", verifyRequests.at(request).id}, {"message", "m"}, {"statusCode", 200}, {"verificationState", state}};
        AdjustPurchase::Instance->VerificationInfo(j.dump());
        Pump();
        Pump();
    }
    // The counter is written when the purchase succeeds, so it must live until the last answer has
    // been handled.
    void BuyRow(const std::string& key, int* successes) {
        const StoreTemplate* row = StoreTemplate::Tem(key);
        IapManager::Buy(key, IapManager::IapFrom::IapShop, row->IapId, [successes] { ++*successes; });
    }
    static bool AdsRemoved() { return Common::IsAdsRemoved(); }
    // Counts over the helper's whole life. A test that runs several cases on one helper has to
    // subtract the count it started with.
    int Finishes(const std::string& sku) const {
        int n = 0;
        for (const auto& c : helper->calls()) {
            if (c.method == StoreProtocol::kFinishTransaction && !c.args.empty() && c.args[0].AsString() == sku) ++n;
        }
        return n;
    }

    std::shared_ptr<platform::FakeObject> helper;
    // Kept in the order the manager asked, which is the index Answer takes.
    std::vector<Verify> verifyRequests;
};

TEST_F(IapTest, PackagedProductsAndPrices) {
    // Init has synced exactly once by the time the fixture is ready.
    EXPECT_EQ(helper->CountCalls(StoreProtocol::kSync), 1);
    const IapManager::SkuInfo* noAds = IapManager::GetSkuInfo(kNoAds);
    ASSERT_NE(noAds, nullptr);
    EXPECT_EQ(noAds->skuType, IapManager::SkuType::NonConsumable);
    EXPECT_EQ(noAds->numericPrice, "0.99");
    EXPECT_EQ(noAds->currency, "USD");
    EXPECT_EQ(IapManager::GetSkuInfo(kBundle)->skuType, IapManager::SkuType::Consumable);
    EXPECT_EQ(IapManager::GetSkuInfo("nothing"), nullptr);
}

// Each row: the answers for one Buy of the bundle, and what they grant.
TEST_F(IapTest, AnswersAndTheirGrants) {
    struct Case {
        const char* name;
        std::vector<std::string> messages;  // "V:<state>" answers the last verification request
        int grants;                          // bundle coin grants
        int successes;
        // Finishing follows the verdict and not the grant: "twice" grants once but finishes both
        // messages, and an invalid receipt is finished without a grant. A purchase with an unknown
        // or empty state is left unfinished.
        int finishes;
    } cases[] = {
        {"verified", {Purchase(0, kBundle, "t1"), "V:Passed"}, 1, 1, 1},
        {"twice", {Purchase(0, kBundle, "t1"), Purchase(0, kBundle, "t1"), "V:Passed", "V:Passed"}, 1, 1, 2},
        {"cancelled", {Purchase(100, kBundle, "")}, 0, 0, 0},
        {"failed", {Purchase(400, kBundle, "")}, 0, 0, 0},
        {"owned, granted before", {Purchase(0, kBundle, "t1"), "V:Passed", Purchase(1, kBundle, "t1")}, 1, 1, 1},
        {"owned without a token", {Purchase(1, kBundle, "")}, 0, 0, 0},
        {"invalid receipt", {Purchase(0, kBundle, "t1"), "V:Failed"}, 0, 0, 1},
        {"not verified", {Purchase(0, kBundle, "t1"), "V:Unknown"}, 0, 0, 0},
        {"no state", {Purchase(0, kBundle, "t1"), "V:"}, 0, 0, 0},
        {"paid without a token", {Purchase(0, kBundle, "")}, 0, 0, 0},
        {"unknown result", {Purchase(7, kBundle, "t1")}, 0, 0, 0},
    };
    const int coins = StoreTemplate::Tem("ShopBundle")->CoinCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share token "t1", so the saved state has to go; otherwise a grant from an
        // earlier row would make this one look already granted.
        PlayerPrefs::DeleteAll();
        helper->SetMethod("noop", nullptr);
        verifyRequests.clear();
        const int before = PlayerData::CoinCount();
        const int finishesBefore = Finishes(kBundle);
        int successes = 0;
        BuyRow("ShopBundle", &successes);
        std::size_t answered = 0;
        for (const std::string& m : c.messages) {
            // A match at position 0 means the entry starts with "V:". The counter moves on with
            // each reply, so in "twice" the two replies go to requests 0 and 1.
            if (m.rfind("V:", 0) == 0) {
                Answer(answered++, m.substr(2));
            } else {
                Send(m);
            }
        }
        EXPECT_EQ(PlayerData::CoinCount() - before, c.grants * coins);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(Finishes(kBundle) - finishesBefore, c.finishes);
        // The purchase token must not appear in any log line, whatever the outcome.
        for (const auto& line : logs.Lines()) EXPECT_EQ(line.text.find("t1"), std::string::npos) << line.text;
    }
}

// Two purchases are open at once. The answer's product id decides what is granted and whose
// callback runs, not the latest Buy, so the bundle's answer must leave NoAds untouched.
TEST_F(IapTest, EachAnswerGrantsTheProductItNames) {
    int bundleOk = 0, noAdsOk = 0;
    BuyRow("ShopBundle", &bundleOk);
    BuyRow("NoAds", &noAdsOk);  // a second Buy before the first ends
    Send(Purchase(0, kBundle, "tb"));
    Answer(0, "Passed");
    EXPECT_EQ(bundleOk, 1);
    EXPECT_EQ(noAdsOk, 0);
    EXPECT_EQ(PlayerData::ShopBundle(), 1);
    EXPECT_FALSE(IapManager::IsSkuPuchased(kNoAds));
    Send(Purchase(0, kNoAds, "tn"));
    Answer(1, "Passed");
    EXPECT_EQ(noAdsOk, 1);
    EXPECT_TRUE(IapManager::IsSkuPuchased(kNoAds));
    EXPECT_TRUE(AdsRemoved());
}

TEST_F(IapTest, UnaskedPaidAnswerIsGrantedOnce) {
    const int before = PlayerData::CoinCount();
    for (int i = 0; i < 2; ++i) {
        // A paid answer with no Buy before it is verified and granted all the same. The second one
        // has the same token, so it adds no coins, but it is still finished.
        Send(Purchase(0, kPop, "late"));
        Answer(i, "Passed");
    }
    EXPECT_EQ(PlayerData::CoinCount() - before, StoreTemplate::Tem("PopBundle")->CoinCount);
    EXPECT_EQ(Finishes(kPop), 2);
    // An unasked answer that was not verified grants nothing.
    Send(Purchase(1, kBundle, ""));
    EXPECT_EQ(PlayerData::CoinCount() - before, StoreTemplate::Tem("PopBundle")->CoinCount);
}

TEST_F(IapTest, RepeatedOneTimeProductIsGrantedAndRecorded) {
    int ok = 0;
    BuyRow("NoAds", &ok);
    // An owned one-time product is granted at once, without a token or a verification. The bundle
    // in the same situation, "owned without a token" above, gets nothing.
    Send(Purchase(1, kNoAds, ""));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(AdsRemoved());
    EXPECT_TRUE(IapManager::IsSkuPuchased(kNoAds));
}

TEST_F(IapTest, PriceThatDoesNotParseStillFinishesAndGrants) {
    // An empty price cannot be parsed as a number. The tracking then uses 0, and neither the grant
    // nor the finish may depend on it.
    IapManager::skuInfoDict[kBundle].numericPrice = "";
    int ok = 0;
    BuyRow("ShopBundle", &ok);
    Send(Purchase(0, kBundle, "tp"));
    Answer(0, "Passed");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Finishes(kBundle), 1);
    EXPECT_TRUE(logs.Contains("tracked as 0"));
}

TEST_F(IapTest, MalformedMessagesAreIgnored) {
    const int before = PlayerData::CoinCount();
    int ok = 0;
    BuyRow("ShopBundle", &ok);
    // Covers missing fields, a code or result that is not a number, unexpected codes and an empty
    // product list. The last entry looks paid but has six of the seven fields, so it carries no
    // token.
    for (const std::string& m : {std::string(""), std::string("12110"), Msg({"12110", "0"}), Msg({"12110", "x", kBundle}),
                                 Msg({"abc", "0", kBundle}), Msg({"12900", "0"}), Msg({"12345", "0", kBundle}),
                                 Msg({"12100", ""}), Msg({"12110", "0", kBundle, "", "", ""})}) {
        SCOPED_TRACE(m);
        Send(m);
    }
    EXPECT_EQ(PlayerData::CoinCount(), before);
    // None of the messages may get as far as the verifier, not just fail to grant.
    EXPECT_TRUE(verifyRequests.empty());
    // Answers for unknown requests are dropped.
    AdjustPurchase::Instance->VerificationInfo(R"({"id":"99","verificationState":"Passed"})");
    AdjustPurchase::Instance->VerificationInfo("not json");
    Pump();
    EXPECT_EQ(PlayerData::CoinCount(), before);
}

TEST_F(IapTest, SyncRecordsOwnedOneTimeProducts) {
    Send(Msg({"12100", "NoEntitlement"}));
    EXPECT_FALSE(IapManager::IsSkuPuchased(kNoAds));
    // One field lists the owned products, separated by "|||". The one-time product is recorded,
    // while the consumable bundle is logged as an error and left out.
    Send(Msg({"12100", kNoAds + "|||" + kBundle}));
    EXPECT_TRUE(IapManager::IsSkuPuchased(kNoAds));
    EXPECT_FALSE(IapManager::IsSkuPuchased(kBundle));
    EXPECT_TRUE(logs.Contains("错误 - 已购买的内购项目 " + kBundle + " 不是一次性内购项目"));
}

TEST_F(IapTest, RestoreIapGrantsTheShopBundleOnly) {
    // Both bundles are marked as bought in the stored keys, so the difference in the result comes
    // from RestoreIap itself.
    PlayerPrefs::SetInt("iap_" + kBundle, 1);
    PlayerPrefs::SetInt("iap_" + kPop, 1);
    IapManager::RestoreIap();
    EXPECT_TRUE(logs.Contains("Restore------ShopBundle"));
    EXPECT_FALSE(logs.Contains("Restore------PopBundle"));
    EXPECT_EQ(PlayerData::ShopBundle(), 1);
}

TEST_F(IapTest, RestoreRoutesResultsToTheRestoreHandler) {
    IapManager::RestorePurchase();
    // There was no Buy, so it is the preceding RestorePurchase that sends this answer to the
    // restore handler, which logs the restored product.
    Send(Purchase(1, kNoAds, ""));
    EXPECT_TRUE(AdsRemoved());
    EXPECT_TRUE(logs.Contains("恢复购买成功:" + kNoAds));
    Send(Purchase(100, kNoAds, ""));
}

// The desktop store, end to end, for each outcome it can be set to.
class DesktopStoreTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store works in the test's data directory, so the base set-up has to run first.
        desktop = std::make_shared<platform::DesktopPlatform>(dataDir);
        platform::Platform::Install(desktop);
    }
    void TearDown() override {
        platform::Platform::Uninstall();
        desktop.reset();
        EngineTest::TearDown();
    }
    // Plays a launch of the game: the manager starts anew while the desktop store keeps what it
    // has. The three frames let the start-up sync arrive.
    void Start() {
        IapManager::Reset();
        IapManager::Init(IapManager::SDKType::Adjust);
        Step(3);
    }
    std::shared_ptr<platform::DesktopPlatform> desktop;
};

TEST_F(DesktopStoreTest, Outcomes) {
    struct Case {
        const char* outcome;
        // The frames to wait after Buy: "late" is given 200 for its delayed answer and "twice" 8
        // for its second one, where the others need no more than 5.
        int frames;
        int grants;
        int successes;
    } cases[] = {
        {"bought", 5, 1, 1}, {"cancelled", 5, 0, 0}, {"failed", 5, 0, 0}, {"owned", 5, 0, 0},
        {"pending", 5, 0, 0}, {"late", 200, 1, 1},  {"twice", 8, 1, 1},
    };
    const StoreTemplate* row = StoreTemplate::Tem("ShopBundle");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        PlayerPrefs::DeleteAll();
        desktop->store().settings().outcome = c.outcome;
        Start();
        const int before = PlayerData::CoinCount();
        int ok = 0;
        IapManager::Buy("ShopBundle", IapManager::IapFrom::IapShop, row->IapId, [&ok] { ++ok; });
        Step(c.frames);
        EXPECT_EQ(PlayerData::CoinCount() - before, c.grants * row->CoinCount);
        EXPECT_EQ(ok, c.successes);
        // The bundle is consumed once granted, so the next purchase is a new one.
        desktop->store().settings().outcome = "bought";
        IapManager::Buy("ShopBundle", IapManager::IapFrom::IapShop, row->IapId, [&ok] { ++ok; });
        Step(5);
        // Counts the grants of both purchases together: "bought" ends at 1 + 1 = 2, "cancelled" at
        // 0 + 1 = 1, and "pending" at 1.
        const int expectedAfter = std::string(c.outcome) == "pending" ? 1 : c.grants + 1;
        EXPECT_EQ(PlayerData::CoinCount() - before, expectedAfter * row->CoinCount);
    }
}

TEST_F(DesktopStoreTest, PendingPurchaseArrivesAtTheNextStart) {
    desktop->store().settings().outcome = "pending";
    Start();
    const StoreTemplate* row = StoreTemplate::Tem("PopBundle");
    const int before = PlayerData::CoinCount();
    IapManager::Buy("PopBundle", IapManager::IapFrom::ResultPop, row->IapId, nullptr);
    Step(5);
    // A pending purchase gives nothing in the session in which it was made.
    EXPECT_EQ(PlayerData::CoinCount(), before);
    Start();  // the next start syncs
    Step(5);
    EXPECT_EQ(PlayerData::CoinCount() - before, row->CoinCount);
    // A third start shows that the purchase delivered by the second one is not granted again.
    Start();
    Step(5);
    EXPECT_EQ(PlayerData::CoinCount() - before, row->CoinCount);
}

TEST_F(DesktopStoreTest, OneTimeProductIsOwnedAtTheNextStart) {
    Start();
    const StoreTemplate* row = StoreTemplate::Tem("NoAds");
    IapManager::Buy("NoAds", IapManager::IapFrom::TapView, row->IapId, nullptr);
    Step(5);
    EXPECT_TRUE(IapManager::IsSkuPuchased(row->IapId));
    // Wipes the local record of the purchase, so the ownership seen after the next start must come
    // from the store through the sync.
    PlayerPrefs::DeleteAll();
    Start();
    EXPECT_TRUE(IapManager::IsSkuPuchased(row->IapId));
}

}  // namespace
