// Marrow Vale: starts the engine, loads the first packaged scene and runs the frame loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

void PrintHelp() {
    std::printf(
        "Usage: marrowvale [options]\n"
        "  --data-dir DIR   keep preferences, caches and platform files under DIR\n"
        "  --frames N       run N frames headless, then quit\n"
        "  --help           show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
    long frames = -1;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || frames < 0) {
                std::fprintf(stderr, "marrowvale: --frames needs a whole number\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "marrowvale: unknown option %s\n", arg.c_str());
            PrintHelp();
            return 2;
        }
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine::MarkMainThread();
    engine::Application::SetIdentifier("com.ploom.marrowvale");
    engine::Application::SetProductName("marrowvale");
    if (!dataDir.empty()) engine::Application::SetDataDir(dataDir);
    // The phone's native layer, played by the desktop; its files sit in the data folder.
    platform::Platform::Install(std::make_shared<platform::DesktopPlatform>(engine::Application::persistentDataPath()));
    // Real sound through SDL2_mixer (SDL's dummy driver where the machine has no device).
    engine::Audio::UseSdlBackend();

    // Layer names, the collision matrix and the tag list the content relies on.
    engine::ProjectSettings::Load();

    auto scenes = engine::SceneManager::BuildScenes();
    if (scenes.empty()) {
        engine::Debug::LogError("marrowvale: the packaged content names no scene");
        return 1;
    }
    engine::SceneManager::LoadScene(scenes.front());
    engine::SceneManager::ProcessPendingLoad();

    const float dt = 1.f / 60.f;
    long frame = 0;
    auto next = std::chrono::steady_clock::now();
    while (!gStop && !engine::Application::isQuitRequested()) {
        if (frames >= 0 && frame >= frames) break;
        engine::Engine::Frame(dt);
        ++frame;
        if (frames < 0) {
            // Real-time pacing when running for a person rather than for a fixed count.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }

    // The game's quit hooks may still write preferences.
    engine::Engine::NotifyApplicationQuit();
    engine::PlayerPrefs::Close();
    // Before the engine goes: the platform side's pending callbacks hang on a frame system.
    platform::Platform::Uninstall();
    engine::Engine::Shutdown();
    // Closes the sound device before static teardown.
    engine::Audio::UseNullBackend();
    return 0;
}
