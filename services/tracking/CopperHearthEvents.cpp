// The event side of the partner tracking client: the reported events, the session
// bookkeeping, the level stopwatches and the "level" field of every event.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PlayerData.h"
#include "native/QZNative.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/TopGdprTips.h"
#include "services/startup/AbTest.h"
#include "services/tracking/CopperHearthHelper.h"
#include "services/tracking/CopperHearthProps.h"
#include "ui/widgets/ResultRoads.h"

using engine::Args;
using engine::PlayerPrefs;

namespace {

// Compares the calendar date and ignores the time: 23:59 and 00:01 two minutes later are different
// dates.
bool SameDate(const engine::DateTime& a, const engine::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The stored text must be a number to its last character: "12x" parses as 12 but is refused
// because one character is left over. Empty, non-numeric and overflowing text throws and ends in
// the same fallback. The 0 places the last session end at the Unix epoch, so OnResume sees a very
// long gap.
std::int64_t ReadSessionOver() {
    const std::string text = PlayerPrefs::GetString(CopperHearthHelper::SESSION_OVER_KEY, "0");
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    engine::Debug::LogWarning("CopperHearth: stored session end is not a number: " + text);
    return 0;
}

// The level field is offset by 1000: a highest unlocked level of 12 is sent as 1012.
int MaxUnlockLevelField() { return PlayerData::MaxUnlockLevel() + 1000; }

}  // namespace

// ---------------------------------------------------------------------------------------
// First launch, resume, pause, day boundary

void CopperHearthHelper::SendFirstInstall() {
    // The stored key lets this block run once per installation. It is saved before the events are
    // sent, so a launch cut short after that point does not report the install again.
    if (PlayerPrefs::GetInt(INSTALL_KEY, 0) == 0) {
        // Writes the mark that LoginInit reads next. In the opposite order a new user would be
        // placed in the group for earlier installs.
        AbTest::InstallInit();
        AbTest::LoginInit();
        PlayerPrefs::SetInt(INSTALL_KEY, 1);
        PlayerPrefs::Save();
        auto* bridge = TARVI::QZNative::Instance();
        TrackJust(VH_EVENT_INSTALL,
                  Args::Of(bridge->GetTamrackBIStyleDeviceType(), bridge->GetDeviceOSFullname(), 0, engine::WallClock::ZoneName()));
        // The install report carries the device's data: it too waits for the user's choice.
        engine::Ref<CopperHearthHelper> self(this);
        // The gate may run the callback later, when this object is gone; the captured Ref is
        // therefore tested before use.
        ConsentGate::Send("install report", [self] {
            if (self) self->TrackDomesticActiveUser();
        });
    }
    // Runs at each call because the group is kept in memory and worked out again from the mark and
    // the device id. If the block above has just set it, this call returns at once.
    AbTest::LoginInit();
}

void CopperHearthHelper::TriggerAppStartEvent() {
    if (Instance) Instance->OnResume();
}

void CopperHearthHelper::OnApplicationPause(bool pause) {
    if (pause) {
        OnPause();
    } else {
        OnResume();
    }
}

void CopperHearthHelper::OnResume() {
    // The counter picks out the first resumes. At 1 the time is noted; at 2 a resume less than two
    // seconds later is dropped. After resumes at 10.0 s and 11.5 s the second is ignored, whereas
    // one at 12.0 s would count. The dropped one still raises the counter, so this happens only
    // once.
    const double now = engine::RealClock::Now();
    // The engine's own resume right after the start-up trigger is not a new session.
    if (OnApplicationPauseNum == 2 && now - FirstOnApplicationPauseTime < 2.0) {
        ++OnApplicationPauseNum;
        return;
    }
    if (OnApplicationPauseNum == 1) FirstOnApplicationPauseTime = now;
    ++OnApplicationPauseNum;
    TrackJust(VH_EVENT_LOGIN);
    sessionStartTime = now;
    sessionStartUnix = engine::WallClock::NowUnixSeconds();
    // Closes the background interval that OnPause opened; LevelEnd subtracts the total from the
    // playing time.
    backTime.RecordTime();
    // A day that changed while in the background is not a day boundary of this session.
    lastTickDate_ = engine::WallClock::LocalNow();
    hasTickDate_ = true;

    const std::int64_t over = ReadSessionOver();
    // The session index rises when the gap exceeds the threshold, and also when the clock now
    // reads earlier than the stored end. A gap exactly equal to the threshold keeps the old index.
    if (sessionStartUnix < over || sessionStartUnix - over > SESSION_INTERUPTION_THRESHOLD) {
        PlayerPrefs::SetInt(SESSION_INDEX_KEY, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0) + 1);
        PlayerPrefs::Save();
    }
}

void CopperHearthHelper::OnPause() {
    TimeSend();
    SaveSeq();
    const double length = engine::RealClock::Now() - sessionStartTime;
    // Reports the level starts since the last background event, so the counter may be cleared only
    // after this call.
    TrackJust(VH_EVENT_BACKGROUND, Args::Of(length, levelStartNum));
    levelStartNum = 0;
    backTime.StartRecord();
    // Written to storage so that the next OnResume can measure the gap even if the process ends in
    // the background.
    PlayerPrefs::SetString(SESSION_OVER_KEY, std::to_string(engine::WallClock::NowUnixSeconds()));
    PlayerPrefs::Save();
    // Whole seconds, rounded down: a stay of 0.7 s becomes 0 and sends no session event, though
    // the background event above has already carried 0.7.
    const auto d = static_cast<std::int64_t>(std::floor(length));
    if (d > 0) TrackJust(VH_EVENT_SESSION, Args::Of(d, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0)));
}

// Compares the local date with the one last seen. The first call merely records it, and OnResume
// refreshes it, so a change is noticed only while the game keeps ticking.
void CopperHearthHelper::Tick() {
    const engine::DateTime today = engine::WallClock::LocalNow();
    if (!hasTickDate_) {
        lastTickDate_ = today;
        hasTickDate_ = true;
        return;
    }
    if (SameDate(today, lastTickDate_)) return;
    lastTickDate_ = today;
    // Midnight passed: the day's session closes and a new one opens.
    const double length = engine::RealClock::Now() - sessionStartTime;
    // The closing events use the old start time and index, so they must precede the updates below.
    // Unlike OnResume, the index then rises without any test of the gap.
    TrackJust(VH_EVENT_BACKGROUND, Args::Of(length, levelStartNum));
    levelStartNum = 0;
    TrackJust(VH_EVENT_SESSION, Args::Of(static_cast<std::int64_t>(std::floor(length)), PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0)));
    TrackJust(VH_EVENT_LOGIN);
    sessionStartTime = engine::RealClock::Now();
    sessionStartUnix = engine::WallClock::NowUnixSeconds();
    PlayerPrefs::SetInt(SESSION_INDEX_KEY, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0) + 1);
    PlayerPrefs::Save();
}

// ---------------------------------------------------------------------------------------
// Levels

void CopperHearthHelper::LevelStart(int type) {
    // Starts the level stopwatch and clears the background and video totals, so time lost in an
    // earlier level is not taken off this one.
    gameTime.StartRecord();
    backTime.ResetRecordTime();
    VideoTime.ResetRecordTime();
    TrackJust(VH_EVENT_LEVELSTART, Args::Of(type));
    ++levelStartNum;
}

void CopperHearthHelper::LevelEnd(int type, float npcLover, float playerLover, int coinCount, int npcHitCount, int playerHitCount,
                                  float multiple) {
    // Time in the background and in videos does not count as play: 95 s on the stopwatch with 20 s
    // away and 15 s of video gives 60 s.
    const double played = gameTime.GetTime() - backTime.totalSeconds - VideoTime.totalSeconds;
    TrackJust(VH_EVENT_LEVELEND, Args::Of(played, type, npcLover, playerLover, coinCount, npcHitCount, playerHitCount, multiple));
}

void CopperHearthHelper::LevelOpen() {
    // From here until LevelClose, events outside the special cases of CopperHearthHelperLevel
    // carry the current level, and the consent tips can end the level through the registered
    // callback. LevelClose undoes both.
    gamestate = GameState::InTheGame;
    TopGdprTips::SetOutGameLevelEnd(&CopperHearthHelper::LevelEndToGDPR);
}

void CopperHearthHelper::LevelClose() {
    gamestate = GameState::OutTheGame;
    TopGdprTips::RemoveOutGameLevelEnd();
}

void CopperHearthHelper::LevelEndToGDPR() {
    // The runners may already be gone (the level is being left): a missing one counts 0.
    ResultRoads::ReportLevelEnd(LevelEndType::To_GDPR);
}

// ---------------------------------------------------------------------------------------
// Rewards, purchases, ads

void CopperHearthHelper::TrackGetSkin(int id, int getType) { TrackJust(VH_EVENT_GETSKIN, Args::Of(id, getType)); }

void CopperHearthHelper::TrackGetPet(int id, int getType) { TrackJust(VH_EVENT_GETPET, Args::Of(id, getType)); }

void CopperHearthHelper::TrackRewardPopup(int popupType, int action, float coinMultiple, int id, int rewardType) {
    TrackJust(VH_REWARDED_POPUP, Args::Of(popupType, action, coinMultiple, id, rewardType));
}

void CopperHearthHelper::TrackIap(int step, int from, int type, const std::string& reason) {
    TrackJust(VH_EVENT_IAP, Args::Of(step, from, type, reason));
}

void CopperHearthHelper::TrackPayEvent(const std::string& revenue, const std::string& currencyCode, const std::string& skuId,
                                       const std::string& skuName) {
    // Shares its event name with TrackPay but carries other values, and goes through Track instead
    // of TrackJust.
    Track(VH_EVENT_PAY, Args::Of(revenue, currencyCode, skuId, skuName));
}

void CopperHearthHelper::TrackPay(int currentLevelIndex, int from, const std::string& iapName, const std::string& price) {
    TrackJust(VH_EVENT_PAY, Args::Of(currentLevelIndex, from, iapName, price));
}

void CopperHearthHelper::TrackADS(const std::string& eventName, int actionID, int originID, int failed) {
    auto* bridge = TARVI::QZNative::Instance();
    // Wi-Fi is asked first, since a plain availability test would also hold there and report it as
    // a carrier network. Any other available connection is reported as carrier data.
    const char* network = bridge->IsWifiNetworkAvailable() ? "ReachableViaLocalAreaNetwork"
                          : bridge->IsNetworkAvailable()   ? "ReachableViaCarrierDataNetwork"
                                                           : "NotReachable";
    const std::string reason = failed != 0 ? Name(static_cast<AdsFailReason>(failed)) : "";
    Track(eventName, Args::Of(actionID, originID, reason, std::string(network)));
}

// Keeps the state at the time of this call, so that later ad events are attributed to it even if
// the level has been opened or closed since.
void CopperHearthHelper::SetAdsGameState() { playAdsGameState = gamestate; }

void CopperHearthHelper::ResetConversion(int ver) {
    remotVer = std::to_string(ver);
    PlayerPrefs::SetString("rmtcfg_confversion", remotVer);
    PlayerPrefs::Save();
    // SetABTestData ignores versions outside 1090 to 1094: the flags then keep their values,
    // although the text and the stored preference have changed.
    CommonHelper::SetABTestData(ver);
}

void CopperHearthHelper::TrackDeviceInfo() {
    TrackJust(VH_EVENT_DEVICEINFO, CopperHearthProps::DeviceInfo());
}

// Chooses between the highest unlocked level and the current one. Ad events follow the state kept
// by SetAdsGameState, not the present one; login, background and session events use the highest
// level even during play; the rest follow gamestate. With current level 7 and highest level 12, a
// level event in play gives 1007 and a login gives 1012.
int CopperHearthHelper::CopperHearthHelperLevel(const std::string& action) {
    const bool adEvent = action == "interstitial" || action == "rewardedVideo";
    if (adEvent && playAdsGameState == GameState::OutTheGame) return MaxUnlockLevelField();
    if (!adEvent && (action == VH_EVENT_LOGIN || action == VH_EVENT_BACKGROUND || action == VH_EVENT_SESSION ||
                     gamestate == GameState::OutTheGame)) {
        return MaxUnlockLevelField();
    }
    return CommonHelper::GetCopperHearthCurrentLevel() + 1000;
}

// ---------------------------------------------------------------------------------------
// Dates

std::int64_t CopperHearthHelper::ConvertToUnixTimestamp(const engine::DateTime& local) {
    const std::int64_t ms = engine::WallClock::FromLocal(local);
    // Rounds down on both sides of the epoch, where plain division would round towards zero: -1500
    // ms gives -(2499 / 1000) = -2, and -1000 ms gives exactly -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Keeps milliseconds, rounded down, and returns UTC. ConvertToUnixTimestamp expects local time, so
// the two are not inverses outside a zone equal to UTC.
engine::DateTime CopperHearthHelper::ConvertFromUnixTimestamp(double seconds) {
    return engine::WallClock::ToUtc(static_cast<std::int64_t>(std::floor(seconds * 1000.0)));
}

// True for a different date in either direction, so a clock set back by a day counts as a change
// too.
bool CopperHearthHelper::CheckDateChange(const engine::DateTime& a, const engine::DateTime& b) { return !SameDate(a, b); }
