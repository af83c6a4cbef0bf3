/*
 * Tracks one system token, so that repeated Ensure calls keep a single registration.
 */
#include "engine/anim/FrameHook.h"

namespace engine {

FrameHook::FrameHook(FrameSlot slot, std::function<void()> fn) : slot_(slot), fn_(std::move(fn)) {}

bool FrameHook::Ensure() {
    bool dropped = false;
    if (token_ >= 0 && !Engine::HasSystem(token_)) {
        token_ = -1;
        dropped = true;
    }
    // The lambda captures this, so the hook must outlive its registration.
    if (token_ < 0) token_ = Engine::AddSystem(slot_, [this] { fn_(); });
    return dropped;
}

void FrameHook::Remove() {
    if (token_ >= 0) Engine::RemoveSystem(token_);
    token_ = -1;
}

}  // namespace engine
