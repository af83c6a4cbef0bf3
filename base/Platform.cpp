/*
 * Serves both storage roots from one shared capture, so they are read from the engine together.
 */
#include "base/Platform.h"

#include "base/CapturedOnce.h"
#include "engine/app/Application.h"

namespace {
struct Roots {
    std::string streamingAssets = engine::Application::streamingAssetsPath().string();
    std::string persistentData = engine::Application::persistentDataPath().string();
};
// The function-local static is built on first call, so it does not depend on static initialisation
// order.
CapturedOnce<Roots>& Captured() {
    static CapturedOnce<Roots> roots;
    return roots;
}
}  // namespace

const std::string& Platform::STREAMING_ASSETS_PATH() { return Captured().Get().streamingAssets; }
const std::string& Platform::PERSISTENT_DATA_PATH() { return Captured().Get().persistentData; }
void Platform::Reset() { Captured().Reset(); }
