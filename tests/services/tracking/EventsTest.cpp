// The partner events: sessions across pauses and midnight, the level stopwatch and the
// level field, ad reports, and the state they save. Records are read back from the
// offline queue.
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "gamedata/PlayerData.h"
#include "tests/services/tracking/TrackingFixture.h"

namespace {

using CH = CopperHearthHelper;

// Plays through sessions and levels with the network off, so that each report stays in the queue
// and can be read back as JSON. SetUp goes offline before the client starts, which keeps its first
// records there too. A test usually calls Started, lets play time pass with StepSeconds, then goes
// through Pause, Away and Resume, and finally looks up records by their $action. StepSeconds runs
// frames, whereas Away only moves the clocks, as if the game were suspended.
class EventsTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        SetOnline(false);
        StartClient();
    }

    // Gives the names in queue order, for tests that check which records came and in what
    // sequence.
    std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (auto& r : QueuedRecords()) out.push_back(r["$action"].get<std::string>());
        return out;
    }
    // Gives the full records of one action, still in queue order; the result is empty when none
    // was sent, so callers check the size before indexing.
    std::vector<engine::Json> Records(const std::string& action) {
        std::vector<engine::Json> out;
        for (auto& r : QueuedRecords()) {
            if (r["$action"] == action) out.push_back(r);
        }
        return out;
    }
    // Both clocks move: the game was away (or the device sat idle) for that long.
    void Away(double seconds) {
        engine::RealClock::Advance(seconds);
        // The wall clock counts milliseconds: 61 s becomes 61000. A negative time sets both clocks
        // back, as the -3600 case below does.
        engine::WallClock::Advance(static_cast<std::int64_t>(seconds * 1000));
    }
    void Pause() {
        engine::Engine::SetApplicationPause(true);
        Step();
    }
    void Resume() {
        engine::Engine::SetApplicationPause(false);
        Step();
    }
    // Start-up trigger, then past the 2 s in which the engine's own resume is swallowed.
    void Started() {
        CH::TriggerAppStartEvent();
        StepSeconds(3);
    }
    // Reads 0 as long as no session has been stored.
    static int SessionIndex() { return engine::PlayerPrefs::GetInt(CH::SESSION_INDEX_KEY, 0); }
};

TEST_F(EventsTest, StartUpSendsOneLoginAndTheEnginesResumeRightAfterSendsNone) {
    CH::TriggerAppStartEvent();
    // Falls within the 2 s after the login and is swallowed. The Resume after StepSeconds(3) lies
    // outside them and sends the second login, although the game was away for only 5 s.
    Resume();
    EXPECT_EQ(Actions(), (std::vector<std::string>{"$login"}));
    StepSeconds(3);
    Pause();
    Away(5);
    Resume();
    EXPECT_EQ(Records("$login").size(), 2u);
}

TEST_F(EventsTest, SessionNumberGrowsOnlyAfterMoreThanAMinuteAway) {
    struct Case {
        const char* name;
        double away;
        int growth;
    };
    // 50 s stays below the limit of a minute and 61 s exceeds it. With the clock set back the time
    // away is negative, and that opens a new session as well.
    for (const Case& c : {Case{"50 s", 50, 0}, Case{"61 s", 61, 1}, Case{"clock set back", -3600, 1}}) {
        SCOPED_TRACE(c.name);
        Started();
        // Read after Started and compared by difference, because the stored number keeps growing
        // from one case to the next.
        const int before = SessionIndex();
        Pause();
        Away(c.away);
        Resume();
        EXPECT_EQ(SessionIndex(), before + c.growth);
    }
}

TEST_F(EventsTest, APauseReportsTheSessionAndSavesItsEnd) {
    Started();
    StepSeconds(10);
    CH::LevelStart(1);
    Pause();
    const auto background = Records("background");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]["v2"], "1");  // level starts in this session
    const auto session = Records("$session");
    ASSERT_EQ(session.size(), 1u);
    // 3 s from Started plus the 10 s stepped here.
    EXPECT_EQ(session[0]["v1"], "13");
    // The count of level starts begins anew once the background record has reported it.
    EXPECT_EQ(CH::levelStartNum, 0);

    // A crash right after the pause keeps the session end.
    const std::string over = engine::PlayerPrefs::GetString(CH::SESSION_OVER_KEY);
    EXPECT_EQ(over, std::to_string(engine::WallClock::NowUnixSeconds()));
    // Discards whatever was not written to storage, so the value read next can only come from a
    // save made by the pause itself.
    engine::PlayerPrefs::CloseWithoutSaving();
    EXPECT_EQ(engine::PlayerPrefs::GetString(CH::SESSION_OVER_KEY), over);
}

TEST_F(EventsTest, APauseWithinASecondOfTheLoginSendsNoSession) {
    CH::TriggerAppStartEvent();
    StepSeconds(0.4f);
    // Called directly because Pause would run a further frame; the session is then 0.4 s old. The
    // background record still goes out, only the session record is left out.
    CH::Instance->OnApplicationPause(true);
    EXPECT_EQ(Records("background").size(), 1u);
    EXPECT_EQ(Records("$session").size(), 0u);
}

TEST_F(EventsTest, MidnightClosesAndOpensASessionWhateverTheTickReads) {
    // 23:59:58.5: the ticks read 23:59:59.5 and 00:00:00.5, never a whole second.
    engine::WallClock::Set(engine::WallClock::FromUtc(engine::DateTime{2026, 1, 15, 23, 59, 58, 500}));
    StepSeconds(1.2f);  // the first tick only notes the date
    const int before = SessionIndex();
    StepSeconds(3);
    // The old session is closed by the first two records before the login opens the new one.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"background", "$session", "$login"}));
    EXPECT_EQ(SessionIndex(), before + 1);
    StepSeconds(3);
    // The new date has been noted, so later ticks on the same day add nothing.
    EXPECT_EQ(Actions().size(), 3u);
}

TEST_F(EventsTest, MidnightIsDetectedAlsoWhenTheClockJumpsPastIt) {
    StepSeconds(1.2f);
    // The time of day is the same before and after the jump, so only comparing dates can reveal
    // the new day.
    engine::WallClock::Advance(24LL * 3600 * 1000);  // a day later, no tick near midnight
    StepSeconds(1.2f);
    EXPECT_EQ(Records("$login").size(), 1u);
}

TEST_F(EventsTest, NetPlayTimeLeavesOutTheTimeInTheBackground) {
    Started();
    CH::LevelStart(static_cast<int>(CH::LevelStartType::TapToStart));
    StepSeconds(20);
    Pause();
    Away(10);
    Resume();
    StepSeconds(10);
    CH::LevelEnd(static_cast<int>(CH::LevelEndType::Win), 40, 60, 50, 2, 3, 2);
    const auto end = Records("levelEnd");
    ASSERT_EQ(end.size(), 1u);
    // 20 s before the pause plus 10 s after it; the 10 s away do not count. The tolerance leaves
    // room for the single frames run by Pause and Resume.
    EXPECT_NEAR(std::stod(end[0]["v1"].get<std::string>()), 30.0, 0.1);
    // v1 is the measured time, so the arguments of LevelEnd begin at v2 with the end type and
    // finish at v8.
    EXPECT_EQ(end[0]["v2"], "1");
    EXPECT_EQ(end[0]["v8"], "2");
}

TEST_F(EventsTest, TheLevelFieldFollowsTheGameState) {
    PlayerData::Init();
    PlayerData::SetCurrentLevelIndex(5);
    PlayerData::SetMaxUnlockLevel(12);
    struct Case {
        const char* action;
        CH::GameState state;
        CH::GameState adState;
        int level;
    };
    // The field is 1000 plus a level: the current one (5) in the game, the highest unlocked (12)
    // outside it. Ad actions go by playAdsGameState instead of gamestate, which is why the two
    // differ in both interstitial cases. A login reports 1012 even in the game.
    for (const Case& c : {Case{"levelStart", CH::GameState::InTheGame, CH::GameState::OutTheGame, 1005},
                          Case{"levelStart", CH::GameState::OutTheGame, CH::GameState::OutTheGame, 1012},
                          Case{"$login", CH::GameState::InTheGame, CH::GameState::InTheGame, 1012},
                          Case{"interstitial", CH::GameState::InTheGame, CH::GameState::OutTheGame, 1012},
                          Case{"interstitial", CH::GameState::OutTheGame, CH::GameState::InTheGame, 1005},
                          Case{"rewardedVideo", CH::GameState::InTheGame, CH::GameState::InTheGame, 1005}}) {
        CH::gamestate = c.state;
        CH::playAdsGameState = c.adState;
        EXPECT_EQ(CH::CopperHearthHelperLevel(c.action), c.level) << c.action;
    }
}

TEST_F(EventsTest, AdReportsCarryTheFailReasonNameAndTheNetwork) {
    CH::TrackADS("interstitial", 3, 1, 0);
    CH::TrackADS("interstitial", 3, 1, 5);
    const auto records = Records("interstitial");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["v1"], "3");
    EXPECT_EQ(records[0]["v2"], "1");
    // Reason 0 is written as an empty text, while 5 is written by its name.
    EXPECT_EQ(records[0]["v3"], "");
    EXPECT_EQ(records[1]["v3"], "Cooldown");
    // The network shows as not reachable because SetUp went offline.
    EXPECT_EQ(records[1]["v4"], "NotReachable");
}

TEST_F(EventsTest, LeavingALevelThroughTheConsentTipWithoutRunnersStillReports) {
    CH::LevelOpen();
    CH::LevelEndToGDPR();
    const auto end = Records("levelEnd");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["v2"], "3");
    // Without runners the counts are sent as 0, so the record keeps its fields.
    EXPECT_EQ(end[0]["v3"], "0");
    EXPECT_EQ(end[0]["v4"], "0");
    CH::LevelClose();
    // Closing the level ends the in-game state, so later events report the highest unlocked level
    // again.
    EXPECT_EQ(CH::gamestate, CH::GameState::OutTheGame);
}

TEST_F(EventsTest, ResetConversionSetsTheVersionAndSavesIt) {
    CH::ResetConversion(1091);
    EXPECT_EQ(CH::remotVer, "1091");
    // The flags of version 1091 take effect at once, without a restart.
    EXPECT_TRUE(PlayerData::reward_level);
    engine::PlayerPrefs::CloseWithoutSaving();
    // This is the key start-up reads its version from, so the next start would find 1091 there.
    EXPECT_EQ(engine::PlayerPrefs::GetString("rmtcfg_confversion"), "1091");
}

}  // namespace
