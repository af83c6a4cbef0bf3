/*
 * Holds one process-wide platform side and falls back to an inert one, so callers of Side need no
 * null check. Messages to the game go through the engine's queue and need no side installed.
 */
#include "platform/Platform.h"

#include "engine/Engine.h"

namespace platform {

namespace {
class InertSide : public PlatformSide {
public:
    Value CallStatic(const std::string&, const std::string&, const Args&) override { return {}; }
    NativeObjectPtr NewObject(const std::string&, const Args&) override { return nullptr; }
    NativeObjectPtr CurrentActivity() override { return nullptr; }
};

std::shared_ptr<PlatformSide>& Installed() {
    static std::shared_ptr<PlatformSide> side;
    return side;
}
}  // namespace

void Platform::Install(std::shared_ptr<PlatformSide> side) { Installed() = std::move(side); }

void Platform::Uninstall() { Installed().reset(); }

bool Platform::IsInstalled() { return Installed() != nullptr; }

// Use the reference at once; a later Install or Uninstall may destroy the side behind it.
PlatformSide& Platform::Side() {
    static InertSide inert;
    auto& side = Installed();
    return side ? *side : inert;
}

void Platform::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    engine::Engine::QueueMessage(objectName, method, text);
}

}  // namespace platform
