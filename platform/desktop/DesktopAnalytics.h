#pragma once
// The desktop stand-ins for the analytics SDKs: Adjust (started by its app token, events
// tracked only once started), Facebook (its start answers success in the next frame, then
// app activations and events) and the GameAnalytics class (its SDK answers ready
// analyticsReadySeconds of unscaled time after its start). Nothing leaves the machine:
// every call the game makes is logged and kept, so a developer can see what would have
// been sent. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/CallbackScheduler.h"
#include "platform/Value.h"

namespace platform {

class DesktopPlatform;

class DesktopAnalytics {
public:
    // What an SDK was asked to send.
    struct Sent {
        std::string sdk;    // "Adjust", "Facebook" or "GameAnalytics"
        std::string what;   // the method
        std::string detail; // its arguments as text
    };

    // Registers the Adjust and Facebook classes and the GameAnalytics object class.
    static std::shared_ptr<DesktopAnalytics> Attach(DesktopPlatform& platform);

    explicit DesktopAnalytics(double gameAnalyticsReadySeconds) : gameAnalyticsReadySeconds_(gameAnalyticsReadySeconds) {}

    Value Adjust(const std::string& method, const Args& args);
    Value Facebook(const std::string& method, const Args& args);
    Value GameAnalytics(const std::string& method, const Args& args);

    bool adjustStarted() const { return adjustStarted_; }
    bool facebookInitialized() const { return facebookInitialized_; }
    bool gameAnalyticsInitialized() const;
    const std::vector<Sent>& sent() const { return sent_; }

private:
    // Keeps and logs a call the SDK takes once started; before that it is dropped with a
    // warning.
    void Record(bool started, const char* sdk, const std::string& what, const Args& args);

    double gameAnalyticsReadySeconds_ = 1;
    bool adjustStarted_ = false;
    bool facebookInitialized_ = false;
    double gameAnalyticsReadyAt_ = -1;  // unscaled time; -1 until its start
    std::vector<Sent> sent_;
    CallbackScheduler scheduler_;
};

}  // namespace platform
