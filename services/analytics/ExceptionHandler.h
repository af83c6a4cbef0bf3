#pragma once
// Uploads error lines of the log as signed JSON records to the maker's log service. Nothing
// in the game starts it (Init). Records made while the network is unreachable, or whose
// upload fails, are kept in the data folder and sent at the next start. Main thread only
// (lines logged on other threads are taken over at the next frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/network/WebRequest.h"
#include "engine/scene/Component.h"

struct ExceptionHandlerData {
    std::string udid, appId, deviceType, channel, version, confVersion, logType, logContent, deviceModel, osVersion, localTime,
        localTimeZone, v1, v2, v3, v4, v5, v6, v7, v8;

    static ExceptionHandlerData Packages(engine::LogType type, const std::string& message, const std::string& stackTrace);
    std::string ToJson() const;
};

class ExceptionHandler : public engine::Component {
public:
    static constexpr const char* kObjectName = "ExceptionHandler";
    static constexpr const char* kAppId = "com.ploom.marrowvale";
    static constexpr const char* kPendingFile = "exception_logs.json";
    static inline engine::Ref<ExceptionHandler> Instance;

    bool IsHandler = true;
    bool IsQuitWhenException = false;

    static void Init();
    void Handler(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    void DoPost(const std::string& body, const std::string& sign, std::function<void()> onFailed, std::function<void()> onSuccessed);

    // "GMT+08:00", "GMT-05:00", "GMT+05:30": one form, left-aligned in 30 characters.
    static std::string TimeZoneText(int utcOffsetSeconds);
    // The app version without its dots, padded on the right with "0" to 4 characters.
    static std::string ConfVersionOf(const std::string& version);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Send(const std::string& json, bool keepOnFailure);
    void SendKept();
    static std::vector<std::string> LoadKept();
    static void SaveKept(const std::vector<std::string>& records);

    std::vector<std::shared_ptr<engine::WebRequest>> inFlight_;
    std::uint64_t listener_ = 0;
    bool handling_ = false;
    std::mutex mutex_;
    std::vector<std::pair<std::string, engine::LogType>> lines_;
};
