// Marrow Vale: starts the engine, loads the first packaged scene and runs the frame loop,
// in a window drawn with OpenGL or headless.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"
#include "gamedata/Common.h"
#include "gamedata/PlayerData.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "native/QZNative.h"
#include "platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "ui/UIManager.h"
#include "ui/views/FadeView.h"
#include "ui/views/LoadingView.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// A screenshot without a frame count waits for the loading bar, at most this many frames.
constexpr long kLoadingBarFrameLimit = 1200;
constexpr double kFrameSeconds = 1.0 / 60.0;
// The longest frame time the loop hands on: a stall (a debugger, a dragged window) does not
// become one huge step.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;

void PrintHelp() {
    std::printf(
        "Usage: marrowvale [options]\n"
        "  --data-dir DIR      keep preferences, caches and platform files under DIR\n"
        "  --frames N          run N frames, then quit (headless unless --window is given)\n"
        "  --window WxH        open the window at W x H pixels (default 720x1280)\n"
        "  --headless          draw nothing, open no window\n"
        "  --screenshot FILE   write frame N (--frames) or the first frame after the loading\n"
        "                      bar as PNG to FILE, then quit\n"
        "  --autoplay win|lose play the current level (or --level N) headless from its start\n"
        "                      screen to its result; exit 0 when the result is the one asked\n"
        "  --level N           the level the autoplay plays\n"
        "  --help              show this help\n");
}

struct Options {
    long frames = -1;
    std::string dataDir;
    int width = 720, height = 1280;
    bool windowAsked = false;
    bool headless = false;
    std::string screenshot;
    std::string autoplay;  // "win" or "lose"
    long level = 0;        // 0: the stored current level
};

bool ParseWholeNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0' && out >= 0;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long a = 0, b = 0;
    if (!ParseWholeNumber(text.substr(0, x).c_str(), a) || !ParseWholeNumber(text.substr(x + 1).c_str(), b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// 0 to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return -1;
        } else if (arg == "--data-dir" && hasValue) {
            o.dataDir = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            if (!ParseWholeNumber(argv[++i], o.frames)) {
                std::fprintf(stderr, "marrowvale: --frames needs a whole number\n");
                return 2;
            }
        } else if (arg == "--window" && hasValue) {
            if (!ParseSize(argv[++i], o.width, o.height)) {
                std::fprintf(stderr, "marrowvale: --window needs a size such as 720x1280\n");
                return 2;
            }
            o.windowAsked = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay" && hasValue) {
            o.autoplay = argv[++i];
            if (o.autoplay != "win" && o.autoplay != "lose") {
                std::fprintf(stderr, "marrowvale: --autoplay takes win or lose\n");
                return 2;
            }
        } else if (arg == "--level" && hasValue) {
            if (!ParseWholeNumber(argv[++i], o.level) || o.level == 0) {
                std::fprintf(stderr, "marrowvale: --level needs a level number\n");
                return 2;
            }
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "marrowvale: unknown option %s\n", arg.c_str());
            PrintHelp();
            return 2;
        }
    }
    if (o.headless && (o.windowAsked || !o.screenshot.empty())) {
        std::fprintf(stderr, "marrowvale: --headless draws nothing: it goes with neither --window nor --screenshot\n");
        return 2;
    }
    return 0;
}

// The --autoplay run: the scripted player plays the level that the start-up opens (or the
// one asked for, once the loading bar is through) until a result window opens.
class Autoplay {
public:
    explicit Autoplay(const Options& o) : options_(o) {
        if (!o.autoplay.empty()) player_ = AutoPlayer::Create(o.autoplay == "win" ? AutoPlayer::Goal::Win : AutoPlayer::Goal::Lose);
    }
    // True when the run is over; exitCode then says whether the result was the one asked.
    bool Step(float dt, int& exitCode) {
        elapsed_ += dt;
        if (!player_) return true;
        const bool levelRunning = engine::GameObject::FindObjectOfType<GameLogic>() != nullptr;
        if (!loaded_ && elapsed_ > kLoadingBarSeconds && (options_.level > 0 || !levelRunning)) {
            loaded_ = true;
            // The start-up that starts the bridge may not have run in this build's first scene.
            TARVI::QZNative* bridge = TARVI::QZNative::Instance();
            if (bridge && !bridge->s_started) bridge->Start(Common::PACKAGE_NAME);
            AutoPlayer::LoadLevel(options_.level > 0 ? static_cast<int>(options_.level) : PlayerData::CurrentLevelIndex());
            // Whatever the start-up's own scene saw before counts for nothing.
            player_->outcome = AutoPlayer::Outcome::None;
            level_ = PlayerData::CurrentLevelIndex();
        }
        const bool waiting = options_.level > 0 && !loaded_;  // for the level asked
        if (!waiting && level_ == 0 && GameLogic::GameToStart) level_ = PlayerData::CurrentLevelIndex();  // before a win moves it on
        if (!waiting && player_->outcome != AutoPlayer::Outcome::None) {
            const bool won = player_->outcome == AutoPlayer::Outcome::Won;
            std::printf("autoplay: level %d %s\n", level_, won ? "won" : "lost");
            exitCode = won == (options_.autoplay == "win") ? 0 : 1;
            return true;
        }
        if (elapsed_ > kGiveUpSeconds) {
            std::fprintf(stderr, "marrowvale: autoplay found no result in %.0f s\n", kGiveUpSeconds);
            exitCode = 1;
            return true;
        }
        return false;
    }

private:
    static constexpr float kLoadingBarSeconds = 6.f;
    static constexpr float kGiveUpSeconds = 600.f;
    const Options& options_;
    engine::Ref<AutoPlayer> player_;
    bool loaded_ = false;
    float elapsed_ = 0;
    int level_ = 0;  // the level played (read when it is loaded, before a win moves it on)
};

// Whether the loading bar has been up and is gone, with no fade still running.
class LoadingBarWatch {
public:
    bool Past() {
        const bool up = UIManager::IsActiveWindow<LoadingView>();
        seen_ = seen_ || up;
        return seen_ && !up && !UIManager::IsActiveWindow<FadeView>();
    }

private:
    bool seen_ = false;
};

bool WriteScreenshot(const std::string& file) {
    engine::Texture2D shot(engine::Screen::width(), engine::Screen::height(), engine::TextureFormat::RGB24, false);
    engine::RenderTexture::SetActive(nullptr);
    shot.ReadPixels({0, 0, static_cast<float>(shot.width()), static_cast<float>(shot.height())}, 0, 0);
    const std::string png = shot.EncodeToPNG();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        std::fprintf(stderr, "marrowvale: cannot write the screenshot to %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, options)) return code < 0 ? 0 : code;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine::MarkMainThread();
    engine::Application::SetIdentifier("com.ploom.marrowvale");
    engine::Application::SetProductName("marrowvale");
    if (!options.dataDir.empty()) engine::Application::SetDataDir(options.dataDir);

    // A run for a fixed number of frames stays headless unless a window or picture is asked for.
    const bool autoplay = !options.autoplay.empty();
    const bool wantWindow = !options.headless && ((options.frames < 0 && !autoplay) || options.windowAsked || !options.screenshot.empty());
    bool windowed = false;
    if (wantWindow) {
        engine::WindowOptions w;
        w.width = options.width;
        w.height = options.height;
        w.title = "marrowvale";
        windowed = engine::Window::Open(w);
    } else {
        engine::Renderer::SetBackend(std::make_shared<engine::HeadlessBackend>());
    }
    if (!options.screenshot.empty() && !windowed) {
        std::fprintf(stderr, "marrowvale: a screenshot needs a drawn frame, and there is none headless\n");
        return 1;
    }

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

    // Fixed steps where the outcome must not depend on the machine: a counted run and a
    // screenshot. Otherwise the measured frame time, paced to 60 frames a second.
    const bool fixedSteps = options.frames >= 0 || !options.screenshot.empty() || autoplay;
    const bool shotAfterLoading = !options.screenshot.empty() && options.frames < 0;
    const long shotFrame = options.screenshot.empty() ? -1 : (shotAfterLoading ? kLoadingBarFrameLimit : options.frames);
    LoadingBarWatch loadingBar;
    Autoplay player(options);
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    long frame = 0;
    int exitCode = 0;
    auto last = Clock::now();
    while (!gStop && !engine::Application::isQuitRequested()) {
        if (shotFrame < 0 && options.frames >= 0 && frame >= options.frames) break;
        const auto start = Clock::now();
        engine::Window::PumpEvents();
        double dt = kFrameSeconds;
        if (!fixedSteps) dt = frame == 0 ? kFrameSeconds : std::clamp(std::chrono::duration<double>(start - last).count(), 0.0, kMaxFrameSeconds);
        last = start;
        engine::Engine::Frame(static_cast<float>(dt));
        ++frame;
        if (autoplay && player.Step(static_cast<float>(dt), exitCode)) break;
        if (shotFrame >= 0 && (frame == std::max(1L, shotFrame) || (shotAfterLoading && loadingBar.Past()))) {
            exitCode = WriteScreenshot(options.screenshot) ? 0 : 1;
            break;
        }
        engine::Window::Present();
        if (!fixedSteps) {
            // With vertical sync the swap has waited already; otherwise (or when the driver
            // ignores it) sleep out the rest of the frame. A slow frame is not made up for.
            std::this_thread::sleep_until(start + frameLength);
        }
    }

    // The game's quit hooks may still write preferences.
    engine::Engine::NotifyApplicationQuit();
    engine::PlayerPrefs::Close();
    // Before the engine goes: the platform side's pending callbacks hang on a frame system.
    platform::Platform::Uninstall();
    engine::Engine::Shutdown();
    engine::Renderer::SetBackend(nullptr);
    engine::Window::Close();
    // Closes the sound device before static teardown.
    engine::Audio::UseNullBackend();
    return exitCode;
}
