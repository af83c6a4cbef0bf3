#pragma once
// The bridge actions that the text, sound and haptics rules send, as numbered void actions
// through QZNative's transport. Main thread only.
#include <string>

class CommonNative {
public:
    static constexpr int kRegisterNotification = 123;
    static constexpr int kFirstTimeRating = 124;
    static constexpr int kPlayUIImpactFeedback = 133;

    // The type in decimal.
    static void PlayUIImpactFeedback(int type);
    // title + "," + msg + "," + rateUrl, sent as they are.
    static void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl);
    static void RegisterNotification();
};
