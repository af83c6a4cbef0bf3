// What one partner event costs the frame on the main thread: building and batching the
// record, and the envelope and signature of a
// 2-second batch. Also an event made offline, which is queued and saved. The target is
// under 20 us per event. Runs headless on the fake platform side in a temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchArgs.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "services/tracking/CopperHearthHelper.h"
#include "services/tracking/VHBrokenNetworkLog.h"

namespace {

// A game with its tracking client, in a data folder of its own.
struct Game {
    std::filesystem::path dir;
    Game() {
        dir = std::filesystem::temp_directory_path() / ("mvbench-services-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Engine::MarkMainThread();
        engine::Application::SetDataDir(dir);
        engine::Application::SetStreamingAssetsPath(std::filesystem::path(MV_SOURCE_DIR) / "assets" / "StreamingAssets");
        auto fake = std::make_shared<platform::FakePlatform>();
        fake->SetAnswer(105, "bench-device-00000a");
        platform::Platform::Install(fake);
        engine::PlayerPrefs::SetInt(CopperHearthHelper::INSTALL_KEY, 1);
        CopperHearthHelper::Init("1215", "0123456789abcdef");
        // The start-up turns the log off; so does the game while it runs.
        engine::Debug::SetEnabled(false);
    }
    ~Game() {
        engine::PlayerPrefs::Close();
        platform::Platform::Uninstall();
        engine::Engine::Shutdown();
        std::filesystem::remove_all(dir);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

const engine::Args kAdParams = engine::Args::Of(3, 10, std::string("UserCancel"), std::string("ReachableViaLocalAreaNetwork"));

// Track(): the record built with its sequence number, and added to the batch.
void BatchedEvent(benchmark::State& state) {
    TheGame();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    std::size_t n = 0;
    for (auto _ : state) {
        CopperHearthHelper::Track("rewardedVideo", kAdParams);
        if (++n % 256 == 0) CopperHearthHelper::SEND_JSON.clear();
    }
}
BENCHMARK(BatchedEvent)->Unit(benchmark::kMicrosecond);

// The envelope and the signature of a batch of 10 events, per event.
void EnvelopeAndSignPerEvent(benchmark::State& state) {
    TheGame();
    std::string batch;
    for (int i = 0; i < 10; ++i) {
        if (!batch.empty()) batch += ",";
        batch += CopperHearthHelper::ToJson("rewardedVideo", kAdParams);
    }
    for (auto _ : state) {
        const std::string body = CopperHearthHelper::BuildEnvelope(batch);
        benchmark::DoNotOptimize(CopperHearthHelper::Sign(body));
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(EnvelopeAndSignPerEvent)->Unit(benchmark::kMicrosecond);

// An event made offline with N texts already queued: queued and the queue saved.
void OfflineEvent(benchmark::State& state) {
    TheGame();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    VHBrokenNetworkLog::jsonList.clear();
    const std::string record = CopperHearthHelper::ToJson("levelStart", engine::Args::Of(1));
    for (int i = 0; i < state.range(0); ++i) VHBrokenNetworkLog::jsonList.push_back({static_cast<std::uint64_t>(i + 1), record});
    for (auto _ : state) {
        CopperHearthHelper::TrackJust("levelStart", engine::Args::Of(1));
        state.PauseTiming();
        VHBrokenNetworkLog::jsonList.pop_back();
        state.ResumeTiming();
    }
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}
BENCHMARK(OfflineEvent)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunMain(argc, argv); }
