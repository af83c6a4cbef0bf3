/*
 * Turns error log lines into JSON crash records and posts them to a log server, keeping on disk
 * those that could not be delivered. A log listener only queues lines under a mutex; Update drains
 * the queue into Handler, which builds a record and either posts it or, when offline, stores it. A
 * failed post returns its record to the same file, and SendKept tries the file again when the
 * component next awakes.
 */
#include "services/analytics/ExceptionHandler.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "native/QZNative.h"
#include "services/startup/AbTest.h"

ENGINE_REGISTER_COMPONENT(ExceptionHandler, engine::Component) {}

// The sign is handled apart so the divisions work on a positive number: 19800 seconds gives
// "GMT+05:30" and -12600 gives "GMT-03:30".
std::string ExceptionHandler::TimeZoneText(int utcOffsetSeconds) {
    const int total = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    char text[32];
    std::snprintf(text, sizeof text, "GMT%c%02d:%02d", utcOffsetSeconds < 0 ? '-' : '+', total / 3600, total / 60 % 60);
    std::string out = text;
    // Padded with spaces to a fixed 30 characters; "GMT+05:30" has 9, so 21 are added.
    out.resize(30, ' ');
    return out;
}

// Drops the dots and pads on the right with zeros to at least four characters: "1.2.3" becomes
// "1230" and an empty version "0000". Longer results are not cut, so "1.10.25" gives "11025".
std::string ExceptionHandler::ConfVersionOf(const std::string& version) {
    std::string out;
    for (char c : version) {
        if (c != '.') out += c;
    }
    if (out.size() < 4) out.resize(4, '0');
    return out;
}

// The log line itself goes into v2 and the stack trace into logContent. Lines queued by the
// listener come with an empty trace, so for them v2 holds the useful text.
ExceptionHandlerData ExceptionHandlerData::Packages(engine::LogType type, const std::string& message, const std::string& stackTrace) {
    auto* bridge = TARVI::QZNative::Instance();
    ExceptionHandlerData d;
    d.udid = bridge->GetDeviceUID();
    d.appId = ExceptionHandler::kAppId;
    d.deviceType = "Android";
    d.channel = bridge->GetChannelName();
    d.version = engine::Application::version();
    // While an A/B test is open its own configuration version takes the place of the one derived
    // from the app version.
    d.confVersion = AbTest::IsOpenABTest ? AbTest::confVersion : ExceptionHandler::ConfVersionOf(d.version);
    d.logType = "crash";
    d.logContent = stackTrace;
    d.deviceModel = engine::Application::deviceModel();
    d.osVersion = engine::Application::operatingSystem();
    const engine::DateTime now = engine::WallClock::LocalNow();
    char time[32];
    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute, now.second);
    d.localTime = time;
    d.localTimeZone = ExceptionHandler::TimeZoneText(engine::WallClock::UtcOffsetSeconds());
    d.v1 = std::to_string(static_cast<int>(type));
    d.v2 = message;
    return d;
}

std::string ExceptionHandlerData::ToJson() const {
    // Members in their declared order.
    engine::Json j = engine::Json::object();
    // Holds pointers to the members, so long log texts are not copied into the table; its order is
    // the order of the output.
    const std::pair<const char*, const std::string*> members[] = {
        {"udid", &udid},         {"appId", &appId},       {"deviceType", &deviceType},       {"channel", &channel},
        {"version", &version},   {"confVersion", &confVersion}, {"logType", &logType},      {"logContent", &logContent},
        {"deviceModel", &deviceModel}, {"osVersion", &osVersion}, {"localTime", &localTime}, {"localTimeZone", &localTimeZone},
        {"v1", &v1}, {"v2", &v2}, {"v3", &v3}, {"v4", &v4}, {"v5", &v5}, {"v6", &v6}, {"v7", &v7}, {"v8", &v8}};
    std::string out = "{";
    for (const auto& [name, value] : members) {
        // The text starts as "{", so a length above 1 means a member is already written and a
        // comma is due.
        if (out.size() > 1) out += ",";
        // Names and values pass through the JSON writer for quoting and escaping; a quote or line
        // break in a log line would otherwise break the record.
        out += engine::Json(name).dump() + ":" + engine::Json(*value).dump();
    }
    return out + "}";
}

void ExceptionHandler::Init() {
    if (Instance) return;
    engine::GameObject::Create(kObjectName)->AddComponent<ExceptionHandler>();
}

void ExceptionHandler::Awake() {
    Instance = this;
    // With handling off the component still becomes Instance, but it neither listens nor resends
    // kept records.
    if (!IsHandler) return;
    listener_ = engine::Debug::AddListener([this](const std::string& line, engine::LogType type) {
        if (type != engine::LogType::Error) return;
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line, type);
    });
    engine::GameObject::DontDestroyOnLoad(gameObject());
    SendKept();
}

void ExceptionHandler::Update() {
    std::vector<std::pair<std::string, engine::LogType>> lines;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the lock is released before the lines are handled: an error logged during
        // handling runs the listener, which takes this same mutex.
        lines.swap(lines_);
    }
    for (auto& [line, type] : lines) Handler(line, "", type);
}

void ExceptionHandler::Handler(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Error || handling_) return;
    handling_ = true;  // lines the upload itself logs are not uploaded
    const std::string json = ExceptionHandlerData::Packages(type, logString, stackTrace).ToJson();
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // The file is one JSON array, so adding a record means reading it all, appending and
        // writing it back.
        std::vector<std::string> kept = LoadKept();
        kept.push_back(json);
        SaveKept(kept);
    } else {
        Send(json, true);
    }
    handling_ = false;
    if (IsQuitWhenException) engine::Application::Quit();
}

void ExceptionHandler::Send(const std::string& json, bool keepOnFailure) {
    // The signature covers the exact text of the body followed by the app id, so the body must be
    // posted unchanged. Kept records are stored as finished JSON text and are signed again from
    // that text when resent.
    const std::string sign = CryptUtils::Md5(json + kAppId);
    // The record is captured by value because the failure may be reported after Send has returned.
    DoPost(json, sign, keepOnFailure ? std::function<void()>([json] {
        std::vector<std::string> kept = LoadKept();
        kept.push_back(json);
        SaveKept(kept);
    })
                                     : std::function<void()>(),
           nullptr);
}

// Records kept from earlier runs go out now; those that fail stay for the next start.
void ExceptionHandler::SendKept() {
    // Offline, the file is left as it is for a later start.
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) return;
    std::vector<std::string> kept = LoadKept();
    if (kept.empty()) return;
    // Emptied before the sends, since each failure appends its record again; clearing afterwards
    // could wipe records that had just come back.
    SaveKept({});
    for (const std::string& json : kept) Send(json, true);
}

void ExceptionHandler::DoPost(const std::string& body, const std::string& sign, std::function<void()> onFailed,
                              std::function<void()> onSuccessed) {
    const auto settings = SettingReader::ScriptableObject();
    const std::string base = settings ? settings->ExceptionLogUrl : std::string();
    auto request = engine::WebRequest::Post(base + "/v2/app_log", body, "application/json");
    request->SetRequestHeader("sign", sign);
    // The request lives until it completes.
    inFlight_.push_back(request);
    // The answer may come after the component is gone, so self is tested before its list is
    // touched. The callbacks run either way, and a failed record is still kept.
    engine::Ref<ExceptionHandler> self(this);
    request->Send([self, onFailed, onSuccessed](engine::WebRequest& r) {
        if (self) std::erase_if(self->inFlight_, [&r](const auto& p) { return p.get() == &r; });
        if (r.error().empty() && r.isDone()) {
            if (onSuccessed) onSuccessed();
        } else if (onFailed) {
            onFailed();
        }
    });
}

// A missing file, unreadable JSON or anything but an array gives an empty list, and elements that
// are not strings are skipped.
std::vector<std::string> ExceptionHandler::LoadKept() {
    std::ifstream in(engine::Application::persistentDataPath() / kPendingFile, std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    for (const auto& e : j) {
        if (e.is_string()) out.push_back(e.get<std::string>());
    }
    return out;
}

void ExceptionHandler::SaveKept(const std::vector<std::string>& records) {
    // Truncation replaces the whole file; an empty list is written as [], which LoadKept reads
    // back as no records.
    std::ofstream out(engine::Application::persistentDataPath() / kPendingFile, std::ios::binary | std::ios::trunc);
    out << engine::Json(records).dump();
}

void ExceptionHandler::OnDestroy() {
    // The listener captured this component, so it must be removed before the component goes away.
    // Zero means none was registered.
    if (listener_) engine::Debug::RemoveListener(listener_);
    listener_ = 0;
    if (Instance.get() == this) Instance = nullptr;
}
