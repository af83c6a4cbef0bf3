#pragma once
// The partner tracking client. An event name and up to eight parameters become one JSON
// event record, sent at once (TrackJust) or collected into a batch that leaves every 2 s
// (Track). Requests carry a signed envelope ("sign" header: MD5 of the body and the app
// key) and are posted with a 40 s time-out and one resend. What cannot be delivered now
// (offline, no connection, time-out, 5xx, 408, 429) goes to the offline queue, which
// survives restarts and is replayed once the network is back; only what the server
// refused for good (other 4xx) is dropped. Nothing is built for a user who opted out of
// analytics; until the user's choice is settled, events wait in memory (ConsentGate) and
// leave only if analytics is allowed. The event side (levels, skins, sessions, ads)
// sits on the same class. One client per process, created by Init; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Args.h"
#include "engine/core/Clock.h"
#include "engine/scene/Component.h"
#include "services/tracking/TimeRecord.h"

namespace engine {
class WebRequest;
}

class CopperHearthHelper : public engine::Component {
public:
    // --- enumerations (values as sent) ---
    enum class LevelStartType {
        TapToStart = 1, Result_Next = 2, Result_Restart = 3, Reward_Level = 4,
        NoThanksToNext = 5, RewardResultToNext = 6, FailedToNext = 7
    };
    enum class LevelEndType { Failed = 0, Win = 1, Level_Skip = 2, To_GDPR = 3, Failed_Skip = 4 };
    enum class GetSkinType { Level_Balloon = 1, Result = 2, Shop_Video = 3, Shop_Coin = 4, Level_TryOn = 5 };
    enum class GetPetType { Shop_Coin = 1, Shop_Video = 2, TryOn = 3 };
    enum class PopupType {
        ProgressSkinPopup = 1, TryOnSkinPopup = 2, TryOnPetPopup = 3, MultiplicityCoinPopup = 4,
        RewardChangeScenePopup = 5, StartChangeScenePopup = 6
    };
    enum class PopupAction { StartPopup = 0, ClickVideo = 1, FinishedVideo = 2, ClosePopup = 3 };
    enum class AdsFailReason { None = 0, NetworkNotReachable = 1, NotReady = 2, UserCancel = 3, Timeout = 4, Cooldown = 5 };
    enum class GameState { InTheGame = 0, OutTheGame = 1 };
    // The member name; "" for a value outside the enumeration.
    static const char* Name(AdsFailReason reason);

    // --- event names ---
    static constexpr const char* VH_EVENT_INSTALL = "$install";
    static constexpr const char* VH_EVENT_LOGIN = "$login";
    static constexpr const char* VH_EVENT_PAY = "$pay";
    static constexpr const char* VH_EVENT_SESSION = "$session";
    static constexpr const char* VH_EVENT_LEVELSTART = "levelStart";
    static constexpr const char* VH_EVENT_LEVELEND = "levelEnd";
    static constexpr const char* VH_EVENT_GETSKIN = "getSkin";
    static constexpr const char* VH_EVENT_GETPET = "getPet";
    static constexpr const char* VH_EVENT_BACKGROUND = "background";
    static constexpr const char* VH_EVENT_DEVICEINFO = "deviceinfo";
    static constexpr const char* VH_EVENT_IAP = "iap";
    static constexpr const char* VH_EVENT_GDPR = "gdpr";
    static constexpr const char* VH_REWARDED_POPUP = "rewardedPopup";

    // --- session constants ---
    static constexpr const char* SESSION_INDEX_KEY = "SessionIndex";
    static constexpr const char* SESSION_OVER_KEY = "SessionOver";
    static constexpr int SESSION_INTERUPTION_THRESHOLD = 60;  // seconds

    // --- transport constants ---
    static constexpr float SEND_GAP_TIME = 2.f;  // seconds between batches
    static constexpr double TIME_OUT = 40;       // seconds per request, on the real-time clock
    static constexpr int RESEND_NUM = 2;         // attempts per request: the first and one resend
    static constexpr std::size_t MAX_PARAMS = 8;
    static constexpr const char* SEQ_KEY = "CopperHearthSeq";
    static constexpr const char* INSTALL_KEY = "_VH_INSTALL";

    // --- configuration, fixed at Init ---
    // Base address of the tracking service (from the settings asset) + "v1/track/" + app id.
    static inline std::string VH_URL;
    static inline std::string DOMESTIC_ACTIVE_URL;
    static inline std::string AppID;
    // Signs every request; never sent and never logged.
    static inline std::string AppKey;

    // --- static state ---
    static inline std::string remotVer;  // the A/B configuration version in force
    static inline engine::Ref<CopperHearthHelper> Instance;
    static inline std::string SEND_JSON;  // the batch being collected or in flight
    static inline std::string WAIT_JSON;  // collected while a batch is in flight
    static inline std::string fb_id;
    static inline std::string adjust_id;
    static inline GameState gamestate = GameState::OutTheGame;
    static inline GameState playAdsGameState = GameState::OutTheGame;
    static inline TimeRecord gameTime;
    static inline TimeRecord backTime;
    static inline TimeRecord VideoTime;
    static inline int levelStartNum = 0;
    // Real-clock seconds of the first counted resume.
    static inline double FirstOnApplicationPauseTime = 0;

    // --- component state ---
    bool IsSendIng = false;  // a batch request is in flight
    float CostTime = 0;      // unscaled seconds waited with a non-empty batch
    int OnApplicationPauseNum = 1;
    // Start of the current session: Unix seconds (for the session number) and real-clock
    // seconds (for its length).
    std::int64_t sessionStartUnix = 0;
    double sessionStartTime = 0;

    // Creates the client once (start-up).
    static void Init(const std::string& appId, const std::string& appKey);

    // --- transport ---
    static void TrackJust(const std::string& event, const engine::Args& params = {});
    static void Track(const std::string& event, const engine::Args& params = {});
    // One event record as JSON text.
    static std::string ToJson(const std::string& action, const engine::Args& params);
    static void SaveJson(const std::string& action, const engine::Args& params);
    // Appends a record to SEND_JSON, or to WAIT_JSON while a batch is in flight.
    static void AddToBatch(const std::string& record);
    // The envelope around the events text (one record or records joined by commas).
    static std::string BuildEnvelope(const std::string& events);
    // Lower-case hexadecimal MD5 of text + AppKey.
    static std::string Sign(const std::string& text);
    // The next sequence number, 1 to 1,000,000 and round again. Numbers are reserved in
    // blocks: the store holds the end of the block, so a crash skips numbers but never
    // hands one out twice; SaveSeq (pause, quit) stores the exact next number.
    static std::int64_t GetSeq();
    static void SaveSeq();
    static constexpr std::int64_t SEQ_BLOCK = 64;
    static std::string GetConfVersion() { return remotVer; }
    static bool IsCopperHearthEnabled() { return true; }
    // "GMT+08:00" for a zone offset in seconds.
    static std::string FormatTimeZone(int utcOffsetSeconds);
    virtual std::string GetLocalTimeZone();
    // Posts the events in an envelope; isBatch closes the batch when it is done.
    void DoSend(const std::string& events, bool needServerCallBack);
    void TimeSend();
    void ResetSend();
    // The offline queue's resend: one queued events text in an envelope of its own; done
    // gets true once the text is settled (delivered or refused for good), false when it
    // must stay queued.
    void ResendTrackVHEvent(const std::string& json, std::function<void(bool settled)> done);
    void TrackDomesticActiveUser();
    // Requests posted and not yet answered (resends included).
    std::size_t InFlightCount() const { return inFlight_.size(); }

    // --- events ---
    static void LevelStart(int type);
    static void LevelEnd(int type, float npcLover, float playerLover, int coinCount, int npcHitCount, int playerHitCount,
                         float multiple);
    static void LevelOpen();
    static void LevelClose();
    static void LevelEndToGDPR();
    static void TrackGetSkin(int id, int getType);
    static void TrackGetPet(int id, int getType);
    static void TrackRewardPopup(int popupType, int action, float coinMultiple, int id, int rewardType);
    static void TrackIap(int step, int from, int type, const std::string& reason);
    static void TrackPayEvent(const std::string& revenue, const std::string& currencyCode, const std::string& skuId,
                              const std::string& skuName);
    static void TrackPay(int currentLevelIndex, int from, const std::string& iapName, const std::string& price);
    static void TrackADS(const std::string& eventName, int actionID, int originID, int failed);
    void TrackDeviceInfo();
    static void TriggerAppStartEvent();
    static void ResetConversion(int ver);
    static void SetAdsGameState();
    // The "level" field of an event.
    static int CopperHearthHelperLevel(const std::string& action);
    // The per-second tick: closes and opens a session when the local date changed.
    void Tick();

    static std::int64_t ConvertToUnixTimestamp(const engine::DateTime& local);
    static engine::DateTime ConvertFromUnixTimestamp(double seconds);
    static bool CheckDateChange(const engine::DateTime& a, const engine::DateTime& b);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    // Tests: every static back to its start value (the client object is left alone).
    static void ResetStatics();

private:
    struct Pending;
    // One POST attempt; the outcome goes to Finish.
    void Post(std::shared_ptr<Pending> pending);
    void Finish(std::shared_ptr<Pending> pending, engine::WebRequest& request, bool timedOut);
    void Settle(const Pending& pending, bool delivered, bool keep);
    void OnResume();
    void OnPause();
    void SendFirstInstall();

    static inline std::int64_t seqNext_ = 0;  // 0: not read from the store yet
    static inline std::int64_t seqCeiling_ = 0;
    std::vector<std::shared_ptr<Pending>> inFlight_;
    std::vector<std::shared_ptr<engine::WebRequest>> installRequests_;
    engine::DateTime lastTickDate_;
    bool hasTickDate_ = false;
};
