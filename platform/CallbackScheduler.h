#pragma once
// Messages from the platform side to the game that are due later: after a number of frames
// or of unscaled seconds (ads keep their pace while the game's time scale is 0). A frame
// system checks them at the end of each frame and sends the due ones, which the game then
// receives at the start of the next frame. Main thread only.
#include <string>
#include <vector>

namespace platform {

class CallbackScheduler {
public:
    CallbackScheduler() = default;
    ~CallbackScheduler();
    CallbackScheduler(const CallbackScheduler&) = delete;
    CallbackScheduler& operator=(const CallbackScheduler&) = delete;

    // 0 sends at once (the game gets it at the start of the next frame); n sends it at the
    // n-th end of frame from now.
    void AfterFrames(int frames, std::string objectName, std::string method, std::string text);
    // seconds of unscaled frame time from now; 0 or less sends at once.
    void AfterSeconds(double seconds, std::string objectName, std::string method, std::string text);
    std::size_t PendingCount() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        int framesLeft = -1;    // ends of frame to wait; -1 when timed
        double dueTime = 0;     // unscaled time at or after which it is sent
        std::string objectName, method, text;
    };
    void EnsureSystem();
    void Pump();

    std::vector<Pending> pending_;
    int systemToken_ = -1;
};

}  // namespace platform
