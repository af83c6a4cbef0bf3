/*
 * Turns game events into numbered JSON records and posts them to a tracking server, singly or in
 * batches, with an offline queue for what cannot be delivered. Track and TrackJust check a gate,
 * build the record and hand it to ConsentGate; batched records then gather in SEND_JSON until
 * Update calls TimeSend. DoSend starts a request, Post sends it, Finish judges the answer, and
 * Settle closes the batch or reports to the queue's replay. IsSendIng links these steps: a batch
 * has to end in ResetSend before another can leave. Init must run before events are tracked.
 */
#include "services/tracking/CopperHearthHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative.h"
#include "services/consent/ConsentGate.h"
#include "services/consent/Gdpr.h"
#include "services/tracking/CopperHearthProps.h"
#include "services/tracking/VHBrokenNetworkLog.h"
#include "services/tracking/WebText.h"

// Awake schedules Tick by this same string, so the two names must stay equal.
ENGINE_REGISTER_COMPONENT(CopperHearthHelper, engine::Component) { t.Method("Tick", &CopperHearthHelper::Tick); }

using engine::Debug;
using engine::PlayerPrefs;

// One request of the client: its events text, what it closes when done, and the attempt.
struct CopperHearthHelper::Pending {
    // Records joined by commas, without brackets or envelope. The queue stores this form, so a
    // later replay can be wrapped in a fresh envelope.
    std::string events;
    // The exact text that is signed and posted. A resend reuses it unchanged.
    std::string body;
    bool isBatch = false;
    // Set for a replay of the offline queue: told whether the text is settled.
    VHBrokenNetworkLog::Done replayDone;
    // Resends made so far: 0 during the first attempt, 1 during the second.
    int sendNum = 0;
    // Set again by each Post, so a resend gets its own full TIME_OUT.
    double startedAt = 0;  // real-clock seconds
    std::shared_ptr<engine::WebRequest> request;
};

namespace {

constexpr const char* kObjectName = "__Copper__Hearth__Helper__";
constexpr std::int64_t kMaxSeq = 1000000;
// Longest piece of a server answer written to the log.
constexpr std::size_t kMaxLoggedAnswer = 512;

bool Reachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

const char* ReachabilityName(engine::NetworkReachability r) {
    switch (r) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
        default: return "NotReachable";
    }
}

// std::to_chars ignores the locale and writes no terminating zero, so the text ends at result.ptr.
// The buffer is ample for the shortest form of a double.
template <class T>
std::string NumberText(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A parameter's text form: numbers in their shortest exact form with "." as the point,
// flags as "True"/"False", texts unchanged.
std::string ParamText(const std::any& value) {
    // Types are matched exactly, without conversion: a short, for example, matches no branch and
    // ends at the warning. Both long and long long are listed because 64-bit integers may be
    // either, depending on the platform.
    const std::type_info& t = value.type();
    if (t == typeid(std::string)) return std::any_cast<const std::string&>(value);
    if (t == typeid(const char*)) return std::any_cast<const char*>(value);
    if (t == typeid(int)) return NumberText(std::any_cast<int>(value));
    if (t == typeid(long)) return NumberText(std::any_cast<long>(value));
    if (t == typeid(long long)) return NumberText(std::any_cast<long long>(value));
    if (t == typeid(unsigned)) return NumberText(std::any_cast<unsigned>(value));
    // Infinities and NaN are caught first, because std::to_chars would spell them "inf" and "nan".
    if (t == typeid(float)) {
        const float f = std::any_cast<float>(value);
        return std::isfinite(f) ? NumberText(f) : std::string(std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity"));
    }
    if (t == typeid(double)) {
        const double d = std::any_cast<double>(value);
        return std::isfinite(d) ? NumberText(d) : std::string(std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity"));
    }
    if (t == typeid(bool)) return std::any_cast<bool>(value) ? "True" : "False";
    // An empty std::any counts as an intended blank, so it gives empty text without the warning.
    if (!value.has_value()) return "";
    Debug::LogWarning(std::string("CopperHearth: parameter of an unknown type sent as empty text: ") + t.name());
    return "";
}

// A 600-byte answer becomes its first 512 bytes followed by "...(600 bytes)"; one of exactly 512
// bytes is left whole.
std::string Clip(const std::string& text) {
    if (text.size() <= kMaxLoggedAnswer) return text;
    return text.substr(0, kMaxLoggedAnswer) + "...(" + std::to_string(text.size()) + " bytes)";
}

// The device id, asked of the bridge until it gives one.
const std::string& DeviceId() {
    static std::string id;
    // Only a non-empty id is cached; after an empty answer the next call asks again.
    if (id.empty()) id = TARVI::QZNative::Instance()->GetDeviceUID();
    return id;
}

// What an answer means for the events it carried.
enum class Outcome {
    Delivered,  // the server took them
    Refused,    // refused for good: dropped
    Resend,     // time-out or 5xx: try once more, then keep
    Keep,       // try again later from the offline queue
};

}  // namespace

const char* CopperHearthHelper::Name(AdsFailReason reason) {
    switch (reason) {
        case AdsFailReason::None: return "None";
        case AdsFailReason::NetworkNotReachable: return "NetworkNotReachable";
        case AdsFailReason::NotReady: return "NotReady";
        case AdsFailReason::UserCancel: return "UserCancel";
        case AdsFailReason::Timeout: return "Timeout";
        case AdsFailReason::Cooldown: return "Cooldown";
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Creation

void CopperHearthHelper::Init(const std::string& appId, const std::string& appKey) {
    // A second call changes nothing: the first ids and addresses stay in force while a client
    // exists.
    if (Instance) return;
    AppID = appId;
    AppKey = appKey;
    // The ids and addresses are filled in before the component is created, because the work begun
    // in Awake can need them. The slash is added only when missing, so "host/api" and "host/api/"
    // give the same result.
    std::string base = SettingReader::ScriptableObject()->CopperHearthBaseUrl;
    if (!base.empty() && base.back() != '/') base += '/';
    VH_URL = base + "v1/track/" + appId;
    DOMESTIC_ACTIVE_URL = base + "installs.do/copper/";
    auto* go = engine::GameObject::Create(kObjectName);
    go->AddComponent<CopperHearthHelper>();
}

void CopperHearthHelper::Awake() {
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    sessionStartUnix = engine::WallClock::NowUnixSeconds();
    sessionStartTime = engine::RealClock::Now();
    // The callback holds a Ref and tests it, because the queue may ask for a replay when this
    // component no longer exists.
    engine::Ref<CopperHearthHelper> self(this);
    VHBrokenNetworkLog::Init(transform(), [self](const std::string& json, VHBrokenNetworkLog::Done done) {
        if (self) self->ResendTrackVHEvent(json, std::move(done));
    });
    SendFirstInstall();
    InvokeRepeating("Tick", 1.f, 1.f);
}

void CopperHearthHelper::OnDestroy() {
    SaveSeq();
    // Another object may have become the client by now, so Instance is cleared only if it still
    // points here.
    if (Instance.get() == this) Instance = nullptr;
    // The list holds the owning pointers. Once they are gone, the weak pointer in a late answer's
    // callback finds nothing and Finish is not run on a destroyed client.
    inFlight_.clear();
    installRequests_.clear();
}

// ---------------------------------------------------------------------------------------
// Building events

namespace {

// Runs before ToJson, so a rejected event uses up no sequence number. The consent check comes
// first and is silent. Eight parameters pass; with nine the whole event is dropped, not shortened.
bool PassGate(const engine::Args& params) {
    if (!Gdpr::VHIsOpen()) return false;
    if (!CopperHearthHelper::Instance) {
        Debug::LogWarning("未正确初始化[CopperHearthHelper],请在游戏启动调用CopperHearthHelper.Init!此次操作将不做统计!");
        return false;
    }
    if (params.Size() > CopperHearthHelper::MAX_PARAMS) {
        Debug::LogWarning("CopperHearth 统计参数不能超过8个!此次操作将不做统计!");
        return false;
    }
    return true;
}

void QueueOffline(const std::string& event, const std::string& record) {
    VHBrokenNetworkLog::AddNewLog(record);
    Debug::Log("<color=#00FF00>网络异常,暂缓发送:" + event + "</color>");
}

}  // namespace

// The record is made when the event happens (its time and number are the event's); while
// the user's analytics choice is not settled it waits, and it leaves only if allowed.
void CopperHearthHelper::TrackJust(const std::string& event, const engine::Args& params) {
    if (!PassGate(params)) return;
    const std::string record = ToJson(event, params);
    ConsentGate::Send(event, [event, record] {
        // The consent gate may run this long after the call, so the client is looked up again
        // instead of being captured.
        if (!Instance) return;
        if (Reachable()) {
            Instance->DoSend(record, false);
        } else {
            QueueOffline(event, record);
        }
    });
}

void CopperHearthHelper::Track(const std::string& event, const engine::Args& params) {
    if (!PassGate(params)) return;
    const std::string record = ToJson(event, params);
    // Needs no Instance test, unlike TrackJust: AddToBatch is static and also works without a
    // client.
    ConsentGate::Send(event, [event, record] {
        if (Reachable()) {
            AddToBatch(record);
        } else {
            QueueOffline(event, record);
        }
    });
}

std::string CopperHearthHelper::ToJson(const std::string& action, const engine::Args& params) {
    engine::Json record;
    record["$action"] = action;
    // Rounds to the nearest second: 1,499 ms gives 1 and 1,500 ms gives 2.
    record["$time"] = (engine::WallClock::NowUnixMs() + 500) / 1000;
    // Each call takes a new number, so an event's record is built once and that text is passed
    // along. Calling ToJson again for the same event would leave it with two numbers.
    record["$seq"] = GetSeq();
    // Everything but a local network is reported as "4G", including being offline.
    record["$network_type"] =
        engine::Application::internetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork ? "WIFI" : "4G";
    record["$app_version"] = engine::Application::version();
    record["$conf_version"] = remotVer;
    if (action == VH_EVENT_PAY) {
        // Payment parameters are named by position. Missing ones are left out and those after the
        // fourth are ignored. Parameters "4.99", "USD" give $revenue, $currency and also
        // $revenue_usd "4.99"; with "EUR" there is no $revenue_usd.
        static const char* names[] = {"$revenue", "$currency", "$product_id", "$product_type"};
        for (std::size_t i = 0; i < 4 && i < params.Size(); ++i) record[names[i]] = ParamText(params[i]);
        if (params.Size() >= 2 && ParamText(params[1]) == "USD") record["$revenue_usd"] = ParamText(params[0]);
    } else {
        // Other events number their parameters from one: two parameters become v1 and v2.
        for (std::size_t i = 0; i < params.Size(); ++i) record["v" + std::to_string(i + 1)] = ParamText(params[i]);
    }
    if (action == VH_EVENT_INSTALL) record["$props"] = CopperHearthProps::Collect();
    record["level"] = CopperHearthHelperLevel(action);
    // Every text is escaped (quotes, backslashes, control and non-ASCII characters).
    std::string text = record.dump(-1, ' ', true, engine::Json::error_handler_t::replace);
    if (Debug::Enabled()) {
        Debug::Log("<color=#00FF00>TRACK-VH-EVENT:</color> <color=#F020F0>" + action + "</color>\nUID:" + DeviceId() + "," + text);
    }
    return text;
}

void CopperHearthHelper::SaveJson(const std::string& action, const engine::Args& params) { AddToBatch(ToJson(action, params)); }

void CopperHearthHelper::AddToBatch(const std::string& record) {
    // The batch in flight must not grow: ResetSend replaces SEND_JSON when it ends, and a record
    // added meanwhile would be lost. Without a client, records collect in SEND_JSON.
    const bool sending = Instance && Instance->IsSendIng;
    std::string& target = sending ? WAIT_JSON : SEND_JSON;
    // The comma goes in only between records, so "A" and then "B" give "A,B", which fits straight
    // into the envelope's array.
    if (!target.empty()) target += ",";
    target += record;
}

// With an empty store the first call sets both fields to 1, stores 65 as the ceiling and returns
// 1. Numbers up to 64 then need no write; at 65 the ceiling moves to 129. If the process dies
// after number 10, the next run starts at 65.
std::int64_t CopperHearthHelper::GetSeq() {
    if (seqNext_ == 0) {
        seqNext_ = PlayerPrefs::GetInt(SEQ_KEY, 1);
        seqCeiling_ = seqNext_;
    }
    // Handles the wrap after 1,000,000 and a stored value out of range. Lowering the ceiling as
    // well forces a new block to be reserved just below.
    if (seqNext_ > kMaxSeq || seqNext_ < 1) {
        seqNext_ = 1;
        seqCeiling_ = 1;
    }
    if (seqNext_ >= seqCeiling_) {
        // The cap lets the last block end at 1,000,001. A run that reads this value back starts
        // again at 1.
        seqCeiling_ = std::min(seqNext_ + SEQ_BLOCK, kMaxSeq + 1);
        PlayerPrefs::SetInt(SEQ_KEY, static_cast<int>(seqCeiling_));
        PlayerPrefs::Save();
    }
    return seqNext_++;
}

void CopperHearthHelper::SaveSeq() {
    // Zero means no number was read in this run, so the stored value is still right and must not
    // be overwritten.
    if (seqNext_ == 0) return;
    PlayerPrefs::SetInt(SEQ_KEY, static_cast<int>(seqNext_));
    PlayerPrefs::Save();
    // Gives up the rest of the block. After number 10 the store holds 11, and the next GetSeq must
    // reserve up to 75 before it returns 11. Without this line, numbers would go out that the
    // store does not cover.
    seqCeiling_ = seqNext_;
}

std::string CopperHearthHelper::FormatTimeZone(int utcOffsetSeconds) {
    // The sign is taken off before dividing and written separately, so both parts stay positive:
    // -12,600 seconds is 210 minutes, giving "GMT-03:30". Zero gives "GMT+00:00".
    const int minutesTotal = std::abs(utcOffsetSeconds) / 60;
    const int hours = minutesTotal / 60;
    const int minutes = minutesTotal % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "GMT%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', hours, minutes);
    return buffer;
}

std::string CopperHearthHelper::GetLocalTimeZone() { return FormatTimeZone(engine::WallClock::UtcOffsetSeconds()); }

std::string CopperHearthHelper::BuildEnvelope(const std::string& events) {
    engine::Json head;
    head["$uid"] = DeviceId();
    // Both optional ids are left out while unknown, not sent as empty text.
    if (!fb_id.empty()) head["$fb_id"] = fb_id;
    if (!adjust_id.empty()) head["$adjust_id"] = adjust_id;
    head["$client"] = "Android";
    // With a client present the virtual method is used, so a subclass can supply its own zone.
    head["$timezone"] = Instance ? Instance->GetLocalTimeZone() : FormatTimeZone(engine::WallClock::UtcOffsetSeconds());
    // The compact form ends in exactly one "}", which the next step removes to append the events.
    // The head always has fields, so the comma that follows is valid.
    std::string text = head.dump(-1, ' ', true, engine::Json::error_handler_t::replace);
    // The events are records built by ToJson: they go into the array unchanged.
    text.pop_back();
    text += ",\"$events\":[" + events + "]}";
    return text;
}

// The key goes after the text. Callers must pass exactly the text they send, since any later
// change to it would no longer match the signature.
std::string CopperHearthHelper::Sign(const std::string& text) { return WebText::LowerHex(CryptUtils::Md5(text + AppKey)); }

// ---------------------------------------------------------------------------------------
// Sending

void CopperHearthHelper::DoSend(const std::string& events, bool needServerCallBack) {
    // While older events wait in the offline queue, new ones line up behind them, so the
    // server gets them in order and a failing server is only asked by the paced replay.
    if (VHBrokenNetworkLog::Count() > 0) {
        // For a batch, events refers to SEND_JSON itself, so it must be queued before ResetSend
        // replaces that string. The whole batch becomes a single queue entry.
        VHBrokenNetworkLog::AddNewLog(events);
        // No request is made on this path, so Settle will not close the batch. Without this call
        // IsSendIng would stay true and no batch would leave again.
        if (needServerCallBack) ResetSend();
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->events = events;
    pending->isBatch = needServerCallBack;
    pending->body = BuildEnvelope(events);
    Post(std::move(pending));
}

void CopperHearthHelper::ResendTrackVHEvent(const std::string& json, VHBrokenNetworkLog::Done done) {
    Debug::Log("<color=#00FF00>RESEND-TRACK-VH-EVENT:</color>\n" + json);
    auto pending = std::make_shared<Pending>();
    pending->events = json;
    pending->replayDone = std::move(done);
    pending->body = BuildEnvelope(json);
    // Posts directly, because DoSend would see the queue still holding entries and add the text to
    // it once more.
    Post(std::move(pending));
}

void CopperHearthHelper::Post(std::shared_ptr<Pending> pending) {
    const auto reachability = engine::Application::internetReachability();
    Debug::Log(std::string("POST网络状态:") + ReachabilityName(reachability));
    if (reachability == engine::NetworkReachability::NotReachable) {
        Debug::Log("<color=#00FF00>网络异常,暂缓发送:" + pending->body + "</color>");
        // Being offline counts as "keep", not as a failed attempt: the events go to the queue, or
        // the replay is told to hold on to them.
        Settle(*pending, false, true);
        return;
    }
    Debug::Log(pending->body);
    auto request = engine::WebRequest::Post(VH_URL, pending->body, "application/json");
    request->SetRequestHeader("sign", Sign(pending->body));
    // The client's own clock ends a stalled request at TIME_OUT; this is only a backstop.
    request->SetTimeout(TIME_OUT + 5);
    pending->request = request;
    pending->startedAt = engine::RealClock::Now();
    // Listed before Send, so that Finish finds the entry even if the callback comes at once. The
    // list also keeps the entry alive while the request runs.
    inFlight_.push_back(pending);
    engine::Ref<CopperHearthHelper> self(this);
    // The entry owns the request and the request holds this callback, so a shared pointer here
    // would form a cycle that is never freed.
    std::weak_ptr<Pending> weak = pending;
    request->Send([self, weak](engine::WebRequest& r) {
        auto p = weak.lock();
        if (self && p) self->Finish(p, r, false);
    });
}

void CopperHearthHelper::Finish(std::shared_ptr<Pending> pending, engine::WebRequest& request, bool timedOut) {
    // The parameter is a shared pointer by value, so the entry outlives its removal from the list.
    std::erase(inFlight_, pending);
    const std::string error = timedOut ? std::string("Request timeout") : request.error();
    const long status = timedOut ? 0 : request.responseCode();
    Outcome outcome = Outcome::Keep;
    if (!error.empty()) {
        // Only this exact text earns an immediate resend; any other transport error sends the
        // events to the queue.
        Debug::Log("VH error is :" + error);
        // No connection, no name, a broken transfer: the server never took the events.
        outcome = error == "Request timeout" ? Outcome::Resend : Outcome::Keep;
    } else if (status >= 200 && status < 300) {
        // An answer with text is logged as a server error, yet any 2xx status counts as delivered
        // and the events are not sent again.
        const std::string& body = request.text();
        if (body.empty()) {
            Debug::Log("<color=#00FF00>VH request successed:</color>" + pending->body);
        } else {
            Debug::Log("VH Server response error is:" + Clip(body));
        }
        outcome = Outcome::Delivered;
    } else if (status >= 500 && status < 600) {
        Debug::Log("VH Server error1 is :" + std::to_string(status) + "," + Clip(request.text()));
        outcome = Outcome::Resend;
    } else if (status >= 400 && status < 500 && status != 408 && status != 429) {
        Debug::Log("VH Server error2 is :" + std::to_string(status) + "," + Clip(request.text()));
        outcome = Outcome::Refused;
    } else {
        // 408, 429 and answers that are neither taken nor refused: later, from the queue.
        Debug::Log("VH Server error2 is :" + std::to_string(status) + "," + Clip(request.text()));
        outcome = Outcome::Keep;
    }
    // Dropping the pointer may destroy the request, so the error, status and text are all read
    // above and request must not be used below.
    pending->request.reset();

    if (outcome == Outcome::Resend) {
        // On the first failure 0 + 1 is below 2, so a resend follows. On the second, 1 + 1 reaches
        // 2 and the events are kept for the queue.
        if (pending->sendNum + 1 >= RESEND_NUM) {
            Debug::Log("Stop VH Resend");
            outcome = Outcome::Keep;
        } else {
            Debug::Log("VH Resend");
            ++pending->sendNum;
            // Returns without Settle, so a batch stays open and a replay unanswered until the
            // second attempt ends.
            Post(std::move(pending));
            return;
        }
    }
    // Delivered gives true, false; Keep gives false, true; Refused gives false, false, which
    // settles the events without success.
    Settle(*pending, outcome == Outcome::Delivered, outcome == Outcome::Keep);
}

void CopperHearthHelper::Settle(const Pending& pending, bool delivered, bool keep) {
    if (pending.replayDone) {
        // A replayed text is already in the queue, so it is not added again. The queue hears true
        // for both delivered and refused.
        pending.replayDone(!keep);
    } else if (keep) {
        VHBrokenNetworkLog::AddNewLog(pending.events);
        // Found offline at send time, the queue waits for the network; otherwise the
        // server failed and is given time.
        if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable) VHBrokenNetworkLog::BackOff();
    } else if (!delivered) {
        Debug::LogWarning("CopperHearth: the server refused the events; dropped");
    }
    // Comes last, when the events are delivered, dropped or queued and SEND_JSON may be replaced.
    if (pending.isBatch) ResetSend();
}

void CopperHearthHelper::Update() {
    // Stalled requests end at TIME_OUT seconds of the real-time clock.
    const double now = engine::RealClock::Now();
    // Uses an index because Finish changes the vector, which would invalidate iterators. A resend
    // appended during the loop has a new start time, so it does not expire in the same pass.
    for (std::size_t i = 0; i < inFlight_.size();) {
        // This copy keeps the entry alive while Finish removes it from the list.
        auto p = inFlight_[i];
        if (p->request && now - p->startedAt >= TIME_OUT) {
            Finish(p, *p->request, true);
            continue;  // Finish removed it (and may have appended a resend)
        }
        ++i;
    }

    // The wait grows only while there is something to send and no batch is in flight, so a record
    // arriving after a quiet spell still waits for others to join it.
    if (IsSendIng || SEND_JSON.empty()) return;
    CostTime += engine::Time::unscaledDeltaTime();
    if (CostTime >= SEND_GAP_TIME) TimeSend();
}

void CopperHearthHelper::TimeSend() {
    if (SEND_JSON.empty() || IsSendIng) return;
    CostTime = 0;
    // Set before DoSend, which can close the batch before it returns when the queue is not empty
    // or the network is gone. Set afterwards, it would undo that ResetSend and block later
    // batches.
    IsSendIng = true;
    DoSend(SEND_JSON, true);
}

void CopperHearthHelper::ResetSend() {
    IsSendIng = false;
    // Records that came in during the request become the next batch, which waits a full
    // SEND_GAP_TIME because CostTime was zeroed when the last one left.
    SEND_JSON = WAIT_JSON;
    WAIT_JSON.clear();
}

// ---------------------------------------------------------------------------------------
// Install report

void CopperHearthHelper::TrackDomesticActiveUser() {
    auto* bridge = TARVI::QZNative::Instance();
    std::string osVersion = bridge->GetDeviceOSFullname();
    const std::string prefix = "Android ";
    // "Android 13" becomes "13". Each pass removes one occurrence, so the loop ends when none is
    // left.
    for (std::size_t at = osVersion.find(prefix); at != std::string::npos; at = osVersion.find(prefix)) osVersion.erase(at, prefix.size());
    // Every value is encoded, so no platform answer can add or change a query key.
    const std::string query = AppID + "?id=" + WebText::UrlEncode(DeviceId()) +
                              "&network=" + WebText::UrlEncode(bridge->GetChannelName()) + "&country=CN" +
                              "&deviceName=" + WebText::UrlEncode(bridge->GetTamrackBIStyleDeviceType()) +
                              "&osName=android" + "&osVersion=" + WebText::UrlEncode(osVersion);
    const std::string url = DOMESTIC_ACTIVE_URL + query;
    Debug::Log("Domestic Install Request URL : " + url);
    auto request = engine::WebRequest::Get(url);
    // The signature covers the app id and the parameters but not the address before them, so the
    // order and encoding of query must stay as signed.
    request->SetRequestHeader("sign", Sign(query));
    installRequests_.push_back(request);
    engine::Ref<CopperHearthHelper> self(this);
    // Used only to find the list entry by address. Capturing the shared pointer would make the
    // request keep itself alive.
    engine::WebRequest* raw = request.get();
    request->Send([self, raw](engine::WebRequest& r) {
        if (r.error().empty()) {
            Debug::Log("VH Get Method succeeds.");
        } else {
            Debug::Log("VH Get Method Error is " + r.error());
        }
        if (self) {
            // Last step of the callback, because removing the entry may destroy the request that r
            // refers to.
            std::erase_if(self->installRequests_, [raw](const std::shared_ptr<engine::WebRequest>& q) { return q.get() == raw; });
        }
    });
}

void CopperHearthHelper::ResetStatics() {
    VH_URL.clear();
    DOMESTIC_ACTIVE_URL.clear();
    AppID.clear();
    AppKey.clear();
    remotVer.clear();
    Instance = nullptr;
    SEND_JSON.clear();
    WAIT_JSON.clear();
    fb_id.clear();
    adjust_id.clear();
    gamestate = GameState::OutTheGame;
    playAdsGameState = GameState::OutTheGame;
    gameTime = TimeRecord{};
    backTime = TimeRecord{};
    VideoTime = TimeRecord{};
    levelStartNum = 0;
    FirstOnApplicationPauseTime = 0;
    // Zero makes the next GetSeq read the store again, so numbering continues from the saved value
    // instead of restarting at 1.
    seqNext_ = 0;
    seqCeiling_ = 0;
    VHBrokenNetworkLog::ResetStatics();
}
