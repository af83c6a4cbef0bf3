// Table lookups and bus sends, the two game-data paths that run inside frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/tables/LevelTemplate.h"
#include "gamedata/tables/SoundTemplate.h"

namespace {

// Listeners are registered by object pointer, so an empty type is enough to give each one an
// identity.
struct Listener : engine::Object {};

void LevelLookupByNumber(benchmark::State& state) {
    int level = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelTemplate::Tem(level));
        // Cycles through levels 1 to 240, so lookups do not repeat one key: 239 gives 240, and 240
        // wraps to 1.
        level = level % 240 + 1;
    }
}
BENCHMARK(LevelLookupByNumber);

void SoundLookupByJoinedKeys(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundTemplate::Tem("Common", "throw"));
}
BENCHMARK(SoundLookupByJoinedKeys);

// One message to N listeners, each with a matching and a non-matching callback.
void SendToListeners(benchmark::State& state) {
    // Holding listeners by pointer keeps their addresses fixed while the vector grows, which the
    // registrations depend on.
    std::vector<std::unique_ptr<Listener>> listeners;
    long received = 0;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Listener>());
        EventListenerManager::RegisterEventListener(listeners.back().get(), "Bench", [&received](int v) { received += v; });
        EventListenerManager::RegisterEventListener(listeners.back().get(), "Bench", [](float) {});
    }
    for (auto _ : state) EventListenerManager::SendEvent("Bench", 1);
    benchmark::DoNotOptimize(received);
    // The callbacks refer to the local received, so they must be removed before this function
    // returns; it also lets the next listener count start from none.
    for (auto& l : listeners) EventListenerManager::UnregisterEventListener(l.get(), "Bench");
}
BENCHMARK(SendToListeners)->Arg(1)->Arg(10)->Arg(50);

}  // namespace

int main(int argc, char** argv) {
    // Echo is turned off first, to keep log lines out of the benchmark report.
    engine::Debug::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
