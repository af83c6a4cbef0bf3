#include "base/Platform.h"

#include "engine/app/Application.h"

namespace {
struct Roots {
    std::string streamingAssets = engine::Application::streamingAssetsPath().string();
    std::string persistentData = engine::Application::persistentDataPath().string();
};
const Roots& Captured() {
    static const Roots roots;
    return roots;
}
}  // namespace

const std::string& Platform::STREAMING_ASSETS_PATH() { return Captured().streamingAssets; }
const std::string& Platform::PERSISTENT_DATA_PATH() { return Captured().persistentData; }
