#include "engine/anim/FrameHook.h"

#include "engine/core/Time.h"

namespace engine {

FrameHook::FrameHook(FramePhase phase, int order, std::function<void()> fn)
    : phase_(phase), order_(order), fn_(std::move(fn)) {}

FrameHook::~FrameHook() = default;

bool FrameHook::Ensure() {
    const long now = Time::frameCount();
    bool dropped = false;
    if (token_ >= 0 && now < seenFrame_) {
        // Time went backwards: the engine was shut down and its systems cleared.
        token_ = -1;
        dropped = true;
    }
    if (token_ < 0) {
        token_ = Engine::AddSystem(phase_, order_, [this] {
            if (Time::frameCount() > seenFrame_) seenFrame_ = Time::frameCount();
            fn_();
        });
        seenFrame_ = now;
    } else if (now > seenFrame_) {
        seenFrame_ = now;
    }
    return dropped;
}

void FrameHook::Remove() {
    if (token_ >= 0) Engine::RemoveSystem(token_);
    token_ = -1;
}

}  // namespace engine
