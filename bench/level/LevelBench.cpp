// Level play: one frame of a busy level (both runners, its gears, the rival's AI, the HUD)
// and the load of a level scene with all its templates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/BenchArgs.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Screen.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/AutoPlayer.h"
#include "level/GameLogic.h"
#include "level/character/PlayerController.h"

namespace {

// The last stage scene: the longest course with the most gears.
const char* const kBusyScene = "LevelNew_Stage_50";
constexpr int kBusyLevel = 50;

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Engine::MarkMainThread();
    const auto dir = std::filesystem::temp_directory_path() / "mv-bench-level";
    std::filesystem::remove_all(dir);
    engine::Application::SetDataDir(dir);
    engine::ProjectSettings::Load();
    engine::Screen::SetResolution(1080, 1920);
    engine::Random::InitState(7);
    PlayerData::Init();
    PlayerData::SetCurrentLevelIndex(kBusyLevel);
    ScenesApiManager::ShowStartView = false;
}

void LoadBusyLevel() {
    engine::SceneManager::LoadScene(kBusyScene);
    engine::SceneManager::ProcessPendingLoad();
}

// A level scene loaded and every template in it instantiated (the frame that follows the
// request does the load).
void BM_LevelSceneLoad(benchmark::State& state) {
    SetUpOnce();
    for (auto _ : state) {
        LoadBusyLevel();
        benchmark::DoNotOptimize(engine::GameObject::Find("Player"));
    }
}
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of the running level with the scripted player throwing at gears; a level that
// reaches its finish is loaded again outside the timing.
void BM_BusyLevelFrame(benchmark::State& state) {
    SetUpOnce();
    AutoPlayer::Create(AutoPlayer::Goal::Win);
    auto restart = [] {
        LoadBusyLevel();
        GameLogic::ImmediateStartGame();
        for (int i = 0; i < 90; ++i) engine::Engine::Frame(1.f / 60.f);  // gears within reach show
    };
    restart();
    for (auto _ : state) {
        engine::Engine::Frame(1.f / 60.f);
        if (GameLogic::GameToResult) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunMain(argc, argv); }
