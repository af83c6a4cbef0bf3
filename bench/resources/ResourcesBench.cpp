// Resource pipeline benchmarks: a 64 MiB download from a loopback server beside `curl` on
// the same file (counter curl_over_ours: 1.0 = as fast, the target is at least 0.9), the
// resume of a cut download (counter refetched_bytes: bytes fetched again that were on
// disk, the target is 0), and opening a bundle and loading a 1 MiB asset from it.
// `--plain` prints one line per benchmark; other flags are Google Benchmark's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <filesystem>
#include <random>
#include <thread>

#include "base/WebRequestDownload.h"
#include "bench/support/BenchArgs.h"
#include "engine/app/Application.h"
#include "engine/bundle/AssetBundle.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string RandomBytes(std::size_t n) {
    std::mt19937_64 rng(42);
    std::string s(n, '\0');
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint64_t v = rng();
        std::memcpy(&s[i], &v, 8);
    }
    return s;
}

fs::path TempDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("mv-bench-resources-" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("mv-bench-resources-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

testsupport::RangeServer& Server() {
    static testsupport::RangeServer* server = [] {
        auto* s = new testsupport::RangeServer();
        s->Put("/big.bin", RandomBytes(64u << 20));
        s->Put("/half.bin", RandomBytes(16u << 20));
        s->Start();
        return s;
    }();
    return *server;
}

// Seconds for one download of the path into the temporary folder.
double Download(const std::string& name, bool mustSucceed = true) {
    WebRequestDownload d(Server().Url("/"));
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    auto finish = [&] {
        std::lock_guard lock(m);
        done = true;
        ended.notify_one();
    };
    const auto start = Clock::now();
    d.Start(TempDir().string(), name, 0,
            [&](WebRequestDownload&, std::int64_t bytes, float, float p) {
                if (bytes == 0 && p == 1.f) finish();
            },
            [&](WebRequestDownload&) { finish(); }, 0);
    {
        // Sleeping on the end instead of polling leaves the cores to the transfer.
        std::unique_lock lock(m);
        ended.wait(lock, [&] { return done; });
    }
    while (!d.isDone()) std::this_thread::yield();
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (mustSucceed && d.errorCode() != WebRequestDownload::ErrorCodeEnum::None) std::abort();
    return s;
}

void BM_Download64MiB(benchmark::State& state) {
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        fs::remove(TempDir() / "big.bin");
        const double s = Download("big.bin");
        state.SetIterationTime(s);
        ours += s;
        const std::string cmd = "curl -s --noproxy '*' -o '" + (TempDir() / "curl.bin").string() + "' '" + Server().Url("/big.bin") + "'";
        const auto start = Clock::now();
        if (std::system(cmd.c_str()) != 0) std::abort();
        theirs += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["curl_over_ours"] = theirs / ours;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (64 << 20));
}
BENCHMARK(BM_Download64MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ResumeAfterCut(benchmark::State& state) {
    const std::int64_t size = 16 << 20, cut = size / 2;
    std::int64_t refetched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(TempDir() / "half.bin");
        fs::remove(TempDir() / "half.bin.download");
        Server().Misbehave("/half.bin", testsupport::Misbehaviour{.cutAt = cut});
        Download("half.bin", false);  // fails at the cut, keeps the partial file
        const std::int64_t before = Server().BytesSent("/half.bin");
        state.ResumeTiming();
        Download("half.bin");
        refetched += Server().BytesSent("/half.bin") - before - (size - cut);
    }
    state.counters["refetched_bytes"] = static_cast<double>(refetched);
}

void BM_OpenBundleAndLoad1MiB(benchmark::State& state) {
    const fs::path file = TempDir() / "bundle_1mib";
    if (!fs::exists(file)) {
        std::ofstream(file, std::ios::binary) << engine::AssetBundle::Build(
            "bench_pack", {}, {{"assets/bench/small.json", "{}"}, {"assets/bench/big.bytes", RandomBytes(1u << 20)}}, {});
    }
    for (auto _ : state) {
        auto b = engine::AssetBundle::LoadFromFile(file.string());
        auto bytes = b->LoadAssetBytes("assets/bench/big.bytes");
        benchmark::DoNotOptimize(bytes->data());
        b->Unload(false);
    }
}
BENCHMARK(BM_OpenBundleAndLoad1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::Initialize(argc, argv);
    benchmark::RegisterBenchmark("BM_ResumeAfterCut", BM_ResumeAfterCut)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
