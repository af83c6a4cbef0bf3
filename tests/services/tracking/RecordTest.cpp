// Event records, the gate in front of them and the stored offline queue, read back from
// the queue while offline.
#include "engine/core/Clock.h"
#include "services/tracking/CopperHearthProps.h"
#include "tests/services/tracking/TrackingFixture.h"

namespace {

// Sends events with the network off and examines what reaches the queue. An event first has to
// pass the gate, then becomes a JSON text with its own sequence number and is added to the queue,
// which is kept both in memory (jsonList) and in PlayerPrefs. The sequence counter and the queue
// are static, so tests imitate a restart by dropping unsaved preferences, resetting the statics or
// building the client anew. SetUp must go offline before StartClient.
class RecordTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        SetOnline(false);
        StartClient();
    }
};

TEST_F(RecordTest, RecordFieldsComeInTheirOrderWithTheParametersAsTexts) {
    CopperHearthHelper::remotVer = "1092";
    CopperHearthHelper::TrackJust("levelEnd", engine::Args::Of(20.5, 1, 40.f, 55.25f, 12, 3, 4, 2.f));
    ASSERT_EQ(QueuedRecords().size(), 1u);
    const auto r = QueuedRecords()[0];
    std::vector<std::string> keys;
    // The walk gives the keys in the order they were written, not sorted, so the comparison below
    // checks the layout of the record itself.
    for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"$action", "$time", "$seq", "$network_type", "$app_version", "$conf_version", "v1",
                                              "v2", "v3", "v4", "v5", "v6", "v7", "v8", "level"}));
    EXPECT_EQ(r["$time"], 1768471200);
    EXPECT_EQ(r["$seq"], 1);
    EXPECT_EQ(r["$network_type"], "4G");
    EXPECT_EQ(r["$conf_version"], "1092");
    EXPECT_EQ(r["v1"], "20.5");
    // Whole floats lose their decimals: 40.f becomes "40", while 55.25f keeps its own.
    EXPECT_EQ(r["v3"], "40");
    EXPECT_EQ(r["v4"], "55.25");
    EXPECT_EQ(r["v8"], "2");
    // Unlike v1 to v8, the level stays a JSON number.
    EXPECT_TRUE(r["level"].is_number());
}

TEST_F(RecordTest, TheGateDropsWhatMustNotBeSent) {
    // Nine parameters are one too many: the whole event is dropped with a log line, not cut down
    // to eight.
    CopperHearthHelper::TrackJust("rewardedPopup", engine::Args::Of(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(logs.Count("CopperHearth 统计参数不能超过8个!此次操作将不做统计!"), 1);
    engine::PlayerPrefs::SetInt("ANALYTICS", 1);  // opted out of analytics
    CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(1));
    CopperHearthHelper::Track("banner", engine::Args::Of(4, 1));
    // Covers all three calls so far: the overlong one and the two made after opting out.
    EXPECT_EQ(VHBrokenNetworkLog::Count(), 0u);

    // Analytics are allowed again, so that the next refusal can only come from the missing client.
    engine::PlayerPrefs::SetInt("ANALYTICS", 0);
    // Destroyed immediately, not at the end of the frame, so Instance already reads as false on
    // the next line.
    engine::Object::DestroyImmediate(CopperHearthHelper::Instance->gameObject());
    ASSERT_FALSE(CopperHearthHelper::Instance);
    CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(1));
    EXPECT_EQ(logs.Count("未正确初始化[CopperHearthHelper]"), 1);
}

TEST_F(RecordTest, TextsAreEscapedSoTheRecordStaysOneJsonObject) {
    // Holds quotes, a backslash, the old queue separator, a line break, a control byte and UTF-8
    // characters of two and three bytes. The space after \x01 is needed: a hex escape runs on
    // through following hex digits and would take in the "ca" of the next word.
    const std::string nasty = "say \"hi\" \\ +++ line\nbreak\x01 caf\xC3\xA9 \xE4\xB8\xAD";
    CopperHearthHelper::TrackJust("iap", engine::Args::Of(1, 2, 3, nasty));
    ASSERT_EQ(VHBrokenNetworkLog::Count(), 1u);
    const std::string& text = VHBrokenNetworkLog::jsonList.front().json;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\\u00e9"), std::string::npos);
    EXPECT_EQ(QueuedRecords()[0]["v4"], nasty);
}

TEST_F(RecordTest, PayRecordsCarryTheRevenueFieldsAndUsdOnlyForDollars) {
    CopperHearthHelper::TrackPayEvent("4.99", "USD", "com.ploom.noads", "NoAds");
    CopperHearthHelper::TrackPayEvent("5.49", "EUR", "com.ploom.coins", "Coins");
    const auto records = QueuedRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["$revenue"], "4.99");
    EXPECT_EQ(records[0]["$currency"], "USD");
    EXPECT_EQ(records[0]["$product_id"], "com.ploom.noads");
    EXPECT_EQ(records[0]["$product_type"], "NoAds");
    EXPECT_EQ(records[0]["$revenue_usd"], "4.99");
    // For euros the field is absent altogether, not empty or zero.
    EXPECT_FALSE(records[1].contains("$revenue_usd"));
    // Pay records carry their own named fields in place of v1 to v8.
    EXPECT_FALSE(records[1].contains("v1"));
}

TEST_F(RecordTest, SequenceNumbersPersistWrapAfterAMillionAndAreNeverReusedAfterACrash) {
    EXPECT_EQ(CopperHearthHelper::GetSeq(), 1);
    EXPECT_EQ(CopperHearthHelper::GetSeq(), 2);
    // A crash now: the next run goes on past what was handed out.
    engine::PlayerPrefs::CloseWithoutSaving();
    // Forgets the counter in memory, so the next call has to start from the stored number.
    CopperHearthHelper::ResetStatics();
    // Greater, not equal to 3: the stored number runs ahead of those handed out, so a crash may
    // leave a gap but cannot repeat a number.
    EXPECT_GT(CopperHearthHelper::GetSeq(), 2);

    // One past the million, so counting starts again at 1.
    engine::PlayerPrefs::SetInt(CopperHearthHelper::SEQ_KEY, 1000001);
    CopperHearthHelper::ResetStatics();
    EXPECT_EQ(CopperHearthHelper::GetSeq(), 1);
    // A pause stores the exact next number.
    CopperHearthHelper::SaveSeq();
    engine::PlayerPrefs::CloseWithoutSaving();
    // Number 1 was just handed out, so 2 is stored; after an orderly save there is no gap.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CopperHearthHelper::SEQ_KEY), 2);
    CopperHearthHelper::ResetStatics();
    EXPECT_EQ(CopperHearthHelper::GetSeq(), 2);
}

TEST_F(RecordTest, TimeZonesAreWrittenAsGmtOffsets) {
    struct Case {
        int offset;
        const char* text;
    };
    // The sign is written apart from hours and minutes: -12600 s is 3 h 30 min behind, hence
    // -03:30. Zero takes the plus sign.
    for (const Case& c : {Case{8 * 3600, "GMT+08:00"}, Case{-(3 * 3600 + 1800), "GMT-03:30"}, Case{5 * 3600 + 45 * 60, "GMT+05:45"},
                          Case{-10 * 3600, "GMT-10:00"}, Case{0, "GMT+00:00"}}) {
        EXPECT_EQ(CopperHearthHelper::FormatTimeZone(c.offset), c.text);
    }
}

TEST_F(RecordTest, StoredQueueReadsBothFormsAndKeepsSeparatorsInsideTexts) {
    struct Case {
        std::string stored;
        std::deque<std::string> texts;
    };
    // The old form is split at +++ and empty pieces are dropped, so "+++a++++++b" gives a and b.
    // The new form is a JSON array whose elements may contain +++ themselves. A text that starts
    // with [ but does not parse is treated as the old form.
    for (const Case& c : {Case{"a+++b+++", {"a", "b"}}, Case{"", {}}, Case{"+++a++++++b", {"a", "b"}},
                          Case{R"(["{\"v1\":\"x+++y\"}","z"])", {R"({"v1":"x+++y"})", "z"}},
                          Case{"[broken+++", {"[broken"}}}) {
        EXPECT_EQ(VHBrokenNetworkLog::ParseStored(c.stored), c.texts) << c.stored;
    }

    // A queued text holding the separator survives a reload whole.
    CopperHearthHelper::TrackJust("gdpr", engine::Args::Of(std::string("a+++b")));
    const std::string stored = engine::PlayerPrefs::GetString(VHBrokenNetworkLog::VHKeyName);
    const auto reloaded = VHBrokenNetworkLog::ParseStored(stored);
    // Splitting at the separator would give two broken pieces here.
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_EQ(engine::Json::parse(reloaded[0])["v1"], "a+++b");
}

TEST_F(RecordTest, TheOldQueueFormIsReadOnceAndRewritten) {
    // The client from SetUp has to go first, so that StartClient builds a new one that loads the
    // queue planted here.
    engine::Object::DestroyImmediate(CopperHearthHelper::Instance->gameObject());
    engine::PlayerPrefs::SetString(VHBrokenNetworkLog::VHKeyName, "{\"a\":1}+++{\"b\":2}+++");
    StartClient();
    ASSERT_EQ(VHBrokenNetworkLog::Count(), 2u);
    CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(1));
    // Adding one record rewrites the whole store as a JSON array: the two old entries and the new
    // one.
    const auto stored = engine::Json::parse(engine::PlayerPrefs::GetString(VHBrokenNetworkLog::VHKeyName));
    ASSERT_TRUE(stored.is_array());
    EXPECT_EQ(stored.size(), 3u);
    // Old entries are kept as texts inside the array, not as parsed objects.
    EXPECT_EQ(stored[0], "{\"a\":1}");
}

TEST_F(RecordTest, AFullQueuePushesOutTheOldest) {
    // Fills the list directly up to its limit, so that the single AddNewLog below is the one that
    // goes over it.
    for (std::size_t i = 0; i < VHBrokenNetworkLog::SaveMaxNum; ++i) VHBrokenNetworkLog::jsonList.push_back({i + 100, "old"});
    VHBrokenNetworkLog::jsonList.front().json = "oldest";
    VHBrokenNetworkLog::AddNewLog("newest");
    EXPECT_EQ(VHBrokenNetworkLog::Count(), VHBrokenNetworkLog::SaveMaxNum);
    // The entry marked "oldest" has left the front, and the newest stands at the back with the
    // size unchanged.
    EXPECT_EQ(VHBrokenNetworkLog::jsonList.front().json, "old");
    EXPECT_EQ(VHBrokenNetworkLog::jsonList.back().json, "newest");
}

}  // namespace

namespace {

TEST(CopperHearthPropsTest, TextureFormatsAreWrittenAsHexRuns) {
    // Neighbouring numbers are joined into a run, written as its start in hex and its length: 1 to
    // 4 is "1-4". Single numbers carry no length, so 10 and 12 are "A" and "C".
    EXPECT_EQ(CopperHearthProps::FormatRuns({1, 2, 3, 4, 10, 12}), "1-4|A|C");
    EXPECT_EQ(CopperHearthProps::FormatRuns({}), "");
    // 16 is 10 in hex and the run has two members; the part after the dash is thus the length, not
    // the last number, which would be 11.
    EXPECT_EQ(CopperHearthProps::FormatRuns({16, 17}), "10-2");
}

}  // namespace
