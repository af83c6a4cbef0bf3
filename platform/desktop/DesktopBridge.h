#pragma once
// The desktop stand-in for the phone's native layer behind the bridge class: ad mediation
// that becomes ready shortly after start, interstitials and rewarded videos that start,
// grant and close on unscaled engine time, banner state, consent, device and channel data,
// reminders kept in a file, haptics and rating prompts logged. Main thread only.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CallbackScheduler.h"
#include "platform/Value.h"
#include "platform/desktop/DesktopSettings.h"

namespace platform {

class DesktopBridge {
public:
    static constexpr const char* kRemindersFile = "platform_reminders.json";

    struct Reminder {
        std::string text;
        double seconds = 0;
        std::string sound;
        long long dueUnixSeconds = 0;  // wall clock when it would show
    };

    explicit DesktopBridge(std::filesystem::path dataDir);

    // The three static methods of the bridge class; null for any other method.
    Value Call(const std::string& method, const Args& args);
    void CallVoid(int action, const std::string& param, int tag);
    std::string CallRetString(int action, const std::string& param);

    DesktopSettings& settings() { return settings_; }
    bool mediationReady() const;
    bool interstitialReady() const;
    bool rewardedReady() const;
    bool bannerVisible() const { return bannerVisible_ && !bannerRemoved_; }
    std::vector<Reminder> reminders() const;
    // The id this machine reports when the settings do not override it.
    static std::string MachineDeviceId();

private:
    double Now() const;
    void Callback(double afterSeconds, int tag, const std::string& value, int action);
    void ShowInterstitial();
    void ShowRewardedVideo(const std::string& key);
    void AddReminder(const std::string& param);
    void ClearReminders();
    void WriteReminders(const std::vector<Reminder>& list) const;
    void SaveSettings() const;

    std::filesystem::path dataDir_;
    DesktopSettings settings_;
    CallbackScheduler scheduler_;
    double startTime_ = 0;
    double interstitialReadyAt_ = 0;
    double rewardedReadyAt_ = 0;
    double adOnScreenUntil_ = -1;
    bool bannerStarted_ = false;
    bool bannerVisible_ = false;
    bool bannerRemoved_ = false;
    bool consentDialogAsked_ = false;
};

}  // namespace platform
