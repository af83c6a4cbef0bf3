#pragma once
// Keeps one function registered as a frame-loop system for as long as its owner needs it.
// Engine::Shutdown drops every system without telling anyone, so Ensure() re-registers
// once the frame counter shows that time was reset since the last registration.
#include <functional>

#include "engine/Engine.h"

namespace engine {

class FrameHook {
public:
    FrameHook(FramePhase phase, int order, std::function<void()> fn);
    ~FrameHook();
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Registers the system unless it is (still) registered. Returns true when it registered
    // anew after a shutdown had dropped it, so the owner can drop stale state.
    bool Ensure();
    void Remove();
    bool registered() const { return token_ >= 0; }

private:
    FramePhase phase_;
    int order_;
    std::function<void()> fn_;
    int token_ = -1;
    long seenFrame_ = 0;  // highest frame count seen since registering
};

}  // namespace engine
