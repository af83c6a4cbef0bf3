// The tracking client against the local tracking service: what each server behaviour
// does to an event, the batch timer, the offline queue and its replay, and a restart
// while offline. Nothing may be lost (unless refused for good) or delivered twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "tests/services/tracking/TrackingFixture.h"

namespace {

// One row of the table below, traced for ServerErrorTwice: the script answers 500 to the request
// and to its resend, so requests is 2, queued is true and deliveredFirst is 0. Once the script is
// cleared the replay is accepted, which makes deliveredInTheEnd 1.
struct BehaviourCase {
    const char* name;
    std::vector<Answer> script;  // answers before the server accepts everything
    int requests;                // requests the first send makes
    bool queued;                 // the event waits in the offline queue afterwards
    int deliveredFirst;          // accepted by the first send
    int deliveredInTheEnd;       // accepted once the server is fine again
};

// The parameter comes in through WithParamInterface because TrackingTest already brings the gtest
// fixture base; TestWithParam would add a second one.
class ServerBehaviourTest : public TrackingTest, public ::testing::WithParamInterface<BehaviourCase> {};

TEST_P(ServerBehaviourTest, EventIsDeliveredOnceOrKeptUntilItCanBe) {
    const BehaviourCase& c = GetParam();
    // Set before the client starts, so that the first request takes the first answer of the
    // script.
    server.Script(c.script);
    StartClient();
    CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(5));

    // First send, with its resend; a stalled request ends at the client's time-out.
    int stallsSeen = 0;
    // The condition also drives the clock. Each new stall moves real time past the time-out
    // exactly once, and stallsSeen remembers it; without that the clock would jump on every frame
    // and time out the resend as well.
    const bool settled = StepUntil([&] {
        if (server.Stalled() > stallsSeen) {
            ++stallsSeen;
            engine::RealClock::Advance(CopperHearthHelper::TIME_OUT + 1);
        }
        // A refused event leaves nothing in the queue and nothing accepted, which looks the same
        // as not handled yet. The log line shows that the client has dealt with the answer.
        const bool refusedForGood = logs.Contains("refused the events");
        return ClientIdle() && server.RequestCount() >= c.requests && VHBrokenNetworkLog::Count() == (c.queued ? 1u : 0u) &&
               static_cast<int>(server.Accepted().size()) == c.deliveredFirst &&
               (c.queued || c.deliveredFirst > 0 || refusedForGood);
    });
    ASSERT_TRUE(settled) << logs.Dump();
    // The wait above accepts more requests than planned, so the exact number is checked here.
    EXPECT_EQ(server.RequestCount(), c.requests);

    // The server is fine again: the queue is replayed after its back-off.
    server.Script({});
    engine::RealClock::Advance(VHBrokenNetworkLog::MaxBackoff + 1);
    ASSERT_TRUE(StepUntil([&] {
        return ClientIdle() && VHBrokenNetworkLog::Count() == 0 && static_cast<int>(server.Accepted().size()) == c.deliveredInTheEnd;
    })) << logs.Dump();
    // The wait stops at the first moment the numbers fit. These extra frames give a second
    // delivery the chance to show up.
    Frames(30);
    const auto seqs = server.AcceptedSeqs();
    EXPECT_EQ(static_cast<int>(seqs.size()), c.deliveredInTheEnd);
    // The only event has sequence number 1, and a resend or replay must keep it. In the refused
    // cases the list is empty and the loop checks nothing.
    for (auto seq : seqs) EXPECT_EQ(seq, 1);
    for (const auto& r : server.Requests()) EXPECT_TRUE(r.signOk) << r.body;
    // Queue settled for good: nothing is stored any more.
    EXPECT_TRUE(VHBrokenNetworkLog::ParseStored(engine::PlayerPrefs::GetString(VHBrokenNetworkLog::VHKeyName)).empty());
}

// The rows fall into groups: a 500 or a stall earns one immediate resend, while 408, 429 and a
// dropped connection go to the queue after a single request, and 400 and 404 discard the event.
// The last argument turns the row's name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerBehaviourTest,
    ::testing::Values(BehaviourCase{"Accept", {Answer::Accept}, 1, false, 1, 1},
                      BehaviourCase{"AcceptNotJson", {Answer::AcceptText}, 1, false, 1, 1},
                      BehaviourCase{"AcceptHugeAnswer", {Answer::AcceptHuge}, 1, false, 1, 1},
                      BehaviourCase{"Refuse400", {Answer::Refuse}, 1, false, 0, 0},
                      BehaviourCase{"Refuse404", {Answer::Gone}, 1, false, 0, 0},
                      BehaviourCase{"ServerErrorThenAccept", {Answer::Busy}, 2, false, 1, 1},
                      BehaviourCase{"ServerErrorTwice", {Answer::Busy, Answer::Busy}, 2, true, 0, 1},
                      BehaviourCase{"RequestTimeout408", {Answer::Timeout408}, 1, true, 0, 1},
                      BehaviourCase{"TooManyRequests429", {Answer::TooMany}, 1, true, 0, 1},
                      BehaviourCase{"ConnectionDropped", {Answer::Drop}, 1, true, 0, 1},
                      BehaviourCase{"StallThenAccept", {Answer::Stall}, 2, false, 1, 1},
                      BehaviourCase{"StallTwice", {Answer::Stall, Answer::Stall}, 2, true, 0, 1}),
    [](const ::testing::TestParamInfo<BehaviourCase>& info) { return std::string(info.param.name); });

// Stopping the server closes its port, so the connection itself fails and no status arrives. The
// event must then wait in the queue; the second Stop in TearDown does nothing, as the thread is
// already joined.
TEST_F(TrackingTest, RefusedConnectionKeepsTheEventForTheNextServer) {
    StartClient();
    server.Stop();
    CopperHearthHelper::TrackJust("getSkin", engine::Args::Of(3, 4));
    ASSERT_TRUE(StepUntil([] { return VHBrokenNetworkLog::Count() == 1; })) << logs.Dump();

    TrackingServer next;
    // The second server listens on another port, so the client's address is replaced by hand.
    // Base() already ends with a slash.
    CopperHearthHelper::VH_URL = next.Base() + "v1/track/1215";
    engine::RealClock::Advance(VHBrokenNetworkLog::MaxBackoff + 1);
    ASSERT_TRUE(StepUntil([&] { return next.Accepted().size() == 1 && VHBrokenNetworkLog::Count() == 0; })) << logs.Dump();
    EXPECT_EQ(next.Accepted()[0]["$action"], "getSkin");
    // The number 3 passed to Args::Of arrives as text.
    EXPECT_EQ(next.Accepted()[0]["v1"], "3");
}

TEST_F(TrackingTest, BatchedEventsLeaveTogetherTwoSecondsAfterTheFirst) {
    StartClient();
    CopperHearthHelper::Track("interstitial", engine::Args::Of(1, 2, std::string(""), std::string("NotReachable")));
    StepSeconds(0.5f);
    CopperHearthHelper::Track("banner", engine::Args::Of(4, 1));
    // 0.5 s and 1.4 s add up to 1.9 s after the first event, just short of the two seconds, so no
    // request may have left yet.
    StepSeconds(1.4f);
    EXPECT_EQ(server.RequestCount(), 0);
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() == 2 && ClientIdle(); })) << logs.Dump();
    ASSERT_EQ(server.RequestCount(), 1);

    const auto r = server.Requests()[0];
    EXPECT_TRUE(r.signOk);
    std::vector<std::string> keys;
    for (auto it = r.json.begin(); it != r.json.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical, so the check relies on engine::Json keeping the keys in the
    // order of the body.
    EXPECT_EQ(keys, (std::vector<std::string>{"$uid", "$client", "$timezone", "$events"}));
    EXPECT_EQ(r.json["$uid"], "device-00000a");
    EXPECT_EQ(r.json["$client"], "Android");
    EXPECT_EQ(r.json["$timezone"], "GMT+00:00");
    EXPECT_EQ(server.Accepted()[0]["$action"], "interstitial");
    EXPECT_EQ(server.Accepted()[1]["$action"], "banner");
    EXPECT_TRUE(CopperHearthHelper::SEND_JSON.empty());
    EXPECT_FALSE(CopperHearthHelper::Instance->IsSendIng);
}

TEST_F(TrackingTest, EventsMadeWhileABatchIsInFlightBecomeTheNextBatch) {
    server.Script({Answer::Stall});
    StartClient();
    CopperHearthHelper::Track("banner", engine::Args::Of(4, 1));
    // Once the server reports the stall, the first batch is surely in flight, so the next event
    // has to go to WAIT_JSON.
    ASSERT_TRUE(StepUntil([&] { return server.Stalled() == 1; }));
    CopperHearthHelper::Track("showCross", engine::Args::Of(4, 1));
    EXPECT_FALSE(CopperHearthHelper::WAIT_JSON.empty());
    // The stalled batch times out, is resent once and delivered; the waiting event follows.
    engine::RealClock::Advance(CopperHearthHelper::TIME_OUT + 1);
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() == 2; })) << logs.Dump();
    // The server records events only for accepting answers, so the stalled request adds nothing
    // and event 1 appears once, from the resend.
    EXPECT_EQ(server.AcceptedSeqs(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(TrackingTest, ABatchWithoutNetworkAtSendTimeIsQueuedAndTheNextOneGoesNormally) {
    StartClient();
    CopperHearthHelper::Track("banner", engine::Args::Of(4, 1));
    // The network goes away after the event was made but before the batch timer ends; 2.1 s then
    // carries the timer past its two seconds.
    SetOnline(false);
    StepSeconds(2.1f);
    EXPECT_EQ(VHBrokenNetworkLog::Count(), 1u);
    EXPECT_FALSE(CopperHearthHelper::Instance->IsSendIng);
    EXPECT_TRUE(CopperHearthHelper::SEND_JSON.empty());

    SetOnline(true);
    CopperHearthHelper::Track("showCross", engine::Args::Of(4, 2));
    // Only Pump runs from here, which leaves the real-time clock alone, so no back-off can run out
    // during this wait.
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() == 2 && VHBrokenNetworkLog::Count() == 0; })) << logs.Dump();
    // The queued event goes first.
    EXPECT_EQ(server.AcceptedSeqs(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(TrackingTest, ReplayKeepsOneRequestInFlightAndBacksOffAfterAFailure) {
    SetOnline(false);
    StartClient();
    for (int i = 0; i < 12; ++i) CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(i));
    // No frame has run yet: offline, TrackJust puts the event in the queue at once.
    ASSERT_EQ(VHBrokenNetworkLog::Count(), 12u);

    // Far more failures than the test uses up, so each attempt fails until the script is cleared.
    server.Script(std::vector<Answer>(100, Answer::Busy));
    SetOnline(true);
    // One attempt: the request and its resend, then a wait of the first back-off.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 2 && logs.Contains("Stop VH Resend"); })) << logs.Dump();
    // Stops 0.1 s before the back-off ends, and the frames must bring no new request. The next 0.2
    // s lands 0.1 s past it, and one more attempt with its resend takes the count from 2 to 4.
    engine::RealClock::Advance(VHBrokenNetworkLog::FirstBackoff - 0.1);
    Frames(30);
    EXPECT_EQ(server.RequestCount(), 2);
    engine::RealClock::Advance(0.2);
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 4 && ClientIdle() && logs.Count("Stop VH Resend") == 2; })) << logs.Dump();
    EXPECT_EQ(server.MaxConcurrent(), 1);
    // Failed attempts must not take events out of the queue.
    EXPECT_EQ(VHBrokenNetworkLog::Count(), 12u);

    server.Script({});
    engine::RealClock::Advance(VHBrokenNetworkLog::MaxBackoff + 1);
    ASSERT_TRUE(StepUntil([&] { return VHBrokenNetworkLog::Count() == 0; })) << logs.Dump();
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= 12; ++i) expected.push_back(i);
    EXPECT_EQ(server.AcceptedSeqs(), expected);
    EXPECT_EQ(server.MaxConcurrent(), 1);
}

TEST_F(TrackingTest, EventsQueuedOfflineSurviveAKillAndAreDeliveredOnceAfterTheRestart) {
    // Closed before the fork so that parent and child do not share an open store.
    engine::PlayerPrefs::Close();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The game offline: three events, then killed without any clean-up.
        SetOnline(false);
        StartClient();
        CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(1));
        // The child runs no frame, so this event cannot wait for the batch timer; it too must be
        // stored at once to make up the three counted after the restart.
        CopperHearthHelper::Track("banner", engine::Args::Of(4, 1));
        CopperHearthHelper::TrackJust("levelEnd", engine::Args::Of(2.5, 1));
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Confirms that the child was ended by a signal; a normal exit could have run clean-up and
    // proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    SetOnline(true);
    StartClient();
    // Checked before any frame: Init itself loads the stored queue.
    EXPECT_EQ(VHBrokenNetworkLog::Count(), 3u);
    CopperHearthHelper::TrackJust("getPet", engine::Args::Of(7, 1));
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() == 4 && VHBrokenNetworkLog::Count() == 0; })) << logs.Dump();
    Frames(30);
    // In order, each once; after the kill the sequence numbers go on past the reserved
    // ones, so none is handed out twice.
    const auto seqs = server.AcceptedSeqs();
    ASSERT_EQ(seqs.size(), 4u);
    EXPECT_EQ(std::vector<std::int64_t>(seqs.begin(), seqs.begin() + 3), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_GT(seqs[3], 3);
    EXPECT_EQ(server.Accepted()[3]["$action"], "getPet");
}

TEST_F(TrackingTest, FirstLaunchSendsTheInstallRecordAndTheSignedInstallReport) {
    // SetUp marks the install as done, so the mark is removed to get a first launch.
    engine::PlayerPrefs::DeleteKey(CopperHearthHelper::INSTALL_KEY);
    // The space, & and = are there to test the escaping: the JSON record keeps them as they are,
    // while the query must carry %20, %26 and %3D. A bare & would start a new parameter.
    fake->SetAnswer(107, "Pixel 7&x=1");
    fake->SetAnswer(106, "Android 13");
    fake->SetAnswer(126, "GOOGLE_PLAY");
    StartClient();
    // The mark is already set when Init returns, before any answer from the server.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CopperHearthHelper::INSTALL_KEY), 1);
    ASSERT_TRUE(StepUntil([&] { return server.Accepted().size() == 1 && server.InstallQueries().size() == 1; })) << logs.Dump();

    const auto install = server.Accepted()[0];
    EXPECT_EQ(install["$action"], "$install");
    EXPECT_EQ(install["v1"], "Pixel 7&x=1");
    EXPECT_EQ(install["v2"], "Android 13");
    EXPECT_EQ(install["v3"], "0");
    EXPECT_EQ(install["v4"], "UTC");
    ASSERT_TRUE(install.contains("$props"));
    EXPECT_EQ(install["$props"]["$language"], "english");
    EXPECT_TRUE(install["$props"]["$memory"].is_number());

    const std::string query = server.InstallQueries()[0];
    EXPECT_EQ(query, "1215?id=device-00000a&network=GOOGLE_PLAY&country=CN&deviceName=Pixel%207%26x%3D1&osName=android&osVersion=13");
    // The signature covers the query exactly as sent, still escaped, followed by the key, as
    // lower-case hex.
    std::string sign = CryptUtils::Md5(query + TrackingServer::kKey);
    for (auto& ch : sign) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(server.InstallSigns()[0], sign);
    // The app key itself is never sent or logged.
    for (const auto& r : server.Requests()) EXPECT_EQ(r.body.find(TrackingServer::kKey), std::string::npos);
    EXPECT_FALSE(logs.Contains(TrackingServer::kKey));
}

}  // namespace
