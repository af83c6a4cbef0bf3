/*
 * Builds and tears down the world around each test, and captures the engine's log through a
 * listener that may be called from several threads. SetUp resets the global engine state first,
 * then points the paths at a new data folder, loads the settings and fixes clocks and random seed.
 * Tests then move time with Step, and TearDown shuts the engine down before it closes the store
 * and deletes the folder.
 */
#include "tests/support/EngineTest.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectSettings.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/network/HostConnectionLimit.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "tests/support/GameState.h"

namespace testsupport {

// A token of 0 means not listening, so a second Start adds no second listener. The listener holds
// this object's address and must be removed before the object dies, which the destructor does
// through Stop.
void LogCapture::Start() {
    if (token_) return;
    token_ = engine::Debug::AddListener([this](const std::string& line, engine::LogType type) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back({type, line});
    });
}

void LogCapture::Stop() {
    if (token_) engine::Debug::RemoveListener(token_);
    token_ = 0;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

// Counts lines, not occurrences: a line with the text twice counts once, and an empty text matches
// each line.
int LogCapture::Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::Count(engine::LogType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.type == type ? 1 : 0;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

std::string LogCapture::Dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (auto& l : lines_) out += std::string("[") + engine::LogTypeName(l.type) + "] " + l.text + "\n";
    return out;
}

std::filesystem::path Fixture(const std::string& relative) { return std::filesystem::path(MV_TEST_FIXTURES) / relative; }

std::filesystem::path AssetsDir() { return std::filesystem::path(MV_SOURCE_DIR) / "assets"; }

namespace {
// 2026-01-15 10:00:00 UTC: a Thursday, in a zone without daylight saving.
constexpr std::int64_t kFixedNowMs = 1768471200000LL;
// Together with the process id this gives each test its own folder, such as mvtest-4242-0 and then
// mvtest-4242-1, also when test processes run side by side.
std::atomic<int> gCounter{0};

// Puts the application's facts that tests change, and the connection limit that the
// bundle downloaders set, back as a fresh process has them.
void ResetApplication() {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Application::ClearQuitRequest();
    engine::Application::SetFocused(true);
    engine::Application::SetPaused(false);
    if (!engine::Application::lastOpenedURL().empty()) engine::Application::OpenURL("");
    engine::HostConnectionLimit::SetDefaultConnectionLimit(engine::HostConnectionLimit::kDefaultLimit);
}
}  // namespace

void EngineTest::SetUp() {
    engine::Engine::MarkMainThread();
    ResetApplication();
    ResetGameState();
    engine::Debug::SetEnabled(true);
    engine::Debug::SetEcho(std::getenv("MV_TEST_LOG") != nullptr);
    logs.Start();

    dataDir = std::filesystem::temp_directory_path() /
              ("mvtest-" + std::to_string(::getpid()) + "-" + std::to_string(gCounter++));
    // An earlier process with the same id may have left a folder behind.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataDir(dataDir);
    engine::Application::SetStreamingAssetsPath(AssetsDir() / "StreamingAssets");
    engine::Application::SetDataPath({});
    engine::Resources::SetRoot(AssetsDir() / "Resources");
    // Has to follow SetRoot, since the settings are read from the content.
    engine::ProjectSettings::Load();

    engine::WallClock::SetZone(0, "UTC");
    engine::WallClock::Set(kFixedNowMs);
    engine::RealClock::Freeze(1000.0);
    engine::Random::InitState(12345);
    engine::Time::Reset();
}

void EngineTest::TearDown() {
    engine::Engine::Shutdown();
    // Nothing is written back, as the data folder is deleted below.
    engine::PlayerPrefs::CloseWithoutSaving();
    engine::PlayerPrefs::Open({});  // the next test's store is in its own data folder
    engine::Resources::ClearCache();
    ResetGameState();
    engine::AssetBundle::UnloadAllAssetBundles(false);
    // Stopped late, so that messages from the shutdown are still captured.
    logs.Stop();
    // With an error code a failed delete does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void EngineTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        engine::RealClock::Advance(dt);
        // The cast drops fractions: a frame of 1/60 s moves the wall clock by 16 ms, so 60 frames
        // give 960 ms while the real-time clock moves a full second.
        engine::WallClock::Advance(static_cast<std::int64_t>(dt * 1000.0));
        engine::Engine::Frame(dt);
    }
}

void EngineTest::StepSeconds(float seconds, float dt) {
    // The loop's small tolerance keeps rounding in the summed frame times from adding an extra
    // frame.
    double end = engine::Time::unscaledTime() + seconds;
    while (engine::Time::unscaledTime() < end - 1e-6) Step(1, dt);
}

void EngineTest::UseResourceRoot(const std::filesystem::path& root) {
    // Cleared first, so that resources cached from the old root are not served for the new one.
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(root);
    // The settings belong to the content: a fixture root without them has the built-in ones.
    engine::ProjectSettings::Load();
}

}  // namespace testsupport
