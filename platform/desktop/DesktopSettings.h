#pragma once
// How the desktop platform side behaves, kept as JSON in the data folder so a player or a
// developer can change it between runs. Missing members keep their defaults; the file is
// written with every member when it is missing.
#include <filesystem>
#include <string>

namespace platform {

struct DesktopSettings {
    static constexpr const char* kFileName = "platform_desktop.json";

    std::string channel = "GOOGLE_PLAY";
    // The player's answer to the ad consent question; changed by the game's consent call.
    bool consent = true;
    // Ask the game to show its consent dialog once the ad mediation is ready.
    bool showConsentDialog = false;
    // Seconds of unscaled time: mediation start-up, loading one ad, an ad on screen.
    double mediationReadySeconds = 2;
    double adLoadSeconds = 3;
    double interstitialSeconds = 3;
    double rewardedSeconds = 5;
    // A rewarded video is watched to its end (false: closed early, no reward).
    bool rewardGranted = true;
    int bannerWidth = 320;
    int bannerHeight = 50;
    // The back key asks the game to quit.
    bool quitOnBack = true;
    // Overrides the id derived from the machine when not empty.
    std::string deviceId;
    // Seconds of unscaled time from the GameAnalytics start to its SDK answering ready.
    double analyticsReadySeconds = 1;
    // Action 148's answer, the store-review offer of the China store channels, as JSON
    // (for example {"ifButtShow": true, "buttCloseCountdown": 5}).
    std::string reviewOffer = "{}";

    // Defaults when the file is missing or unreadable (an unreadable file is logged and
    // left as it is).
    static DesktopSettings Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace platform
