/*
 * Keeps delayed messages in one list and sends them from an end-of-frame engine system that is
 * added when the first one is scheduled. Frame-counted and timed entries share the list and are
 * told apart by the sign of framesLeft. A delay of zero or less skips the list.
 */
#include "platform/CallbackScheduler.h"

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "platform/Platform.h"

namespace platform {

CallbackScheduler::~CallbackScheduler() {
    // The system's callback captures this, so it must not outlive the scheduler. The token may
    // already be stale after an engine shutdown, hence the check.
    if (systemToken_ >= 0 && engine::Engine::HasSystem(systemToken_)) engine::Engine::RemoveSystem(systemToken_);
}

void CallbackScheduler::AfterFrames(int frames, std::string objectName, std::string method, std::string text) {
    if (frames <= 0) {
        Platform::SendMessage(objectName, method, text);
        return;
    }
    EnsureSystem();
    pending_.push_back({frames, 0, std::move(objectName), std::move(method), std::move(text)});
}

void CallbackScheduler::AfterSeconds(double seconds, std::string objectName, std::string method, std::string text) {
    if (seconds <= 0) {
        Platform::SendMessage(objectName, method, text);
        return;
    }
    EnsureSystem();
    pending_.push_back({-1, engine::Time::unscaledTime() + seconds, std::move(objectName), std::move(method), std::move(text)});
}

void CallbackScheduler::EnsureSystem() {
    // An engine shutdown removes every system; the next run needs the pump again.
    if (systemToken_ >= 0 && engine::Engine::HasSystem(systemToken_)) return;
    systemToken_ = engine::Engine::AddSystem(engine::FramePhase::EndFrame, 1000, [this] { Pump(); });
}

void CallbackScheduler::Pump() {
    const double now = engine::Time::unscaledTime();
    // Sent in the order they were scheduled; sending may schedule more.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // With framesLeft 2, the first pass leaves 1 and the second reaches 0 and sends. The small
        // slack keeps rounding from delaying a timed entry by a frame.
        const bool isDue = it->framesLeft >= 0 ? --it->framesLeft <= 0 : now + 1e-9 >= it->dueTime;
        if (isDue) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) Platform::SendMessage(p.objectName, p.method, p.text);
}

}  // namespace platform
