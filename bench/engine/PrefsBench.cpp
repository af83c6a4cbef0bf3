/*
 * Measures how long preference writes take to reach a database file, once as a bulk commit and
 * once as repeated small saves. Both benchmarks work in a temporary folder of their own, and both
 * point the store away from their file before deleting that folder.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// 10,000 preference writes to distinct keys and the one save that commits them.
void BM_PrefsTenThousandWritesOneSave(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder path only after
    // this succeeds.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    std::vector<std::string> keys;
    keys.reserve(10000);
    // Keys are built up front so that string formatting is not timed.
    for (int i = 0; i < 10000; ++i) keys.push_back("key" + std::to_string(i));

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file each round means the save always adds 10,000 new keys instead of overwriting
        // old ones.
        engine::PlayerPrefs::Open(dir / ("prefs" + std::to_string(round++) + ".sqlite"));
        state.ResumeTiming();

        for (int i = 0; i < 10000; ++i) engine::PlayerPrefs::SetInt(keys[i], i);
        engine::PlayerPrefs::Save();

        state.PauseTiming();
        engine::PlayerPrefs::CloseWithoutSaving();
        state.ResumeTiming();
    }
    engine::PlayerPrefs::Open({});
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PrefsTenThousandWritesOneSave)->Unit(benchmark::kMillisecond);

// The game's common case: a few keys changed, then Save (a level won, coins counted).
void BM_PrefsThreeKeySave(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    engine::PlayerPrefs::Open(dir / "prefs.sqlite");
    int round = 0;
    for (auto _ : state) {
        // The changing round gives both integers new values for every save; round 3 writes 3 and
        // 150.
        ++round;
        engine::PlayerPrefs::SetInt("CurrentLevelIndex", round);
        engine::PlayerPrefs::SetInt("CoinCount", round * 50);
        engine::PlayerPrefs::SetString("SkinInfoJson", R"({"OwnSkinList":[7,14],"CurrentBoySkinIndex":7})");
        engine::PlayerPrefs::Save();
    }
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open({});
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsThreeKeySave)->Unit(benchmark::kMicrosecond);

}  // namespace
