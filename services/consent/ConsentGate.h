#pragma once
// What the tracking client and the analytics wrappers ask before a request leaves: is the
// user's analytics choice settled for this run, and did the user allow it. The choice is
// settled once the user left the consent scene with a choice (now or on an earlier run),
// or once the start-up probe decided that the scene is not needed. Until then requests
// wait here in memory, in the order they were made; when the choice settles they are sent
// if analytics is allowed and dropped if it was declined. A stored opt-out drops at once.
// Main thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

class ConsentGate {
public:
    // Held requests beyond this drop the oldest: a run whose choice never settles (the
    // probe asked for the scene after the loading bar had gone) must not grow for ever.
    static constexpr std::size_t kMaxHeld = 3000;

    static bool IsKnown();
    // The user has not opted out of analytics (the stored choice; true while none is stored).
    static bool AnalyticsAllowed();
    // Known and allowed: the request may leave now.
    static bool MayTrack() { return IsKnown() && AnalyticsAllowed(); }

    // Runs send now when the request may leave, holds it while the choice is not settled,
    // drops it when analytics is declined. what names it in the log.
    static void Send(const std::string& what, std::function<void()> send);
    // The probe finished or the user chose: what was held is sent or dropped.
    static void Settle();
    static std::size_t HeldCount() { return held_.size(); }

    // Tests: nothing held.
    static void Reset() { held_.clear(); }

private:
    struct Held {
        std::string what;
        std::function<void()> send;
    };
    static inline std::deque<Held> held_;
};
