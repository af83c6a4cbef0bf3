#pragma once
// Keeps one function registered as a frame-loop system while its owner needs it.
// Engine::Shutdown drops every system, so owners call Ensure() whenever they gain work.
#include <functional>

#include "engine/Engine.h"

namespace engine {

class FrameHook {
public:
    FrameHook(FrameSlot slot, std::function<void()> fn);
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;

    // Registers the system unless it is registered. Returns true when it had been dropped
    // by a shutdown since the last call, so the owner can forget stale state.
    bool Ensure();
    void Remove();

private:
    FrameSlot slot_;
    std::function<void()> fn_;
    int token_ = -1;
};

}  // namespace engine
