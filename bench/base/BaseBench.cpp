/*
 * Times the project's checksum, LZMA, unzip and settings code, and runs command-line tools on the
 * same inputs for comparison. BenchInputs creates the inputs on first use and keeps them, so
 * benchmarks share them and must not change them. Each benchmark fetches its inputs ahead of its
 * timed loop, which keeps their creation out of the result.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "base/ZipHelper.h"
#include "bench/base/BenchInputs.h"
#include "engine/app/Application.h"
#include "engine/storage/Resources.h"

namespace fs = std::filesystem;

namespace {

// Runs the command through the shell once per iteration, so starting the shell and the tool is
// part of the time. A status other than 0 ends the benchmark with an error instead of reporting
// the time of a failed command.
void RunTool(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError(("command failed: " + command).c_str());
            return;
        }
    }
}

void BM_Md5FromFile(benchmark::State& state) {
    const std::string& file = BenchInputs::BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtils::Md5FromFile(file));
    // Total bytes are iterations times file size: 10 passes over the 64 MiB file count as 640 MiB.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}
// Wall-clock time is used because a tool's work happens in a child process, whose CPU time is not
// counted for this thread; the project's own functions are measured the same way to stay
// comparable.
BENCHMARK(BM_Md5FromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tool_md5sum(benchmark::State& state) { RunTool(state, "md5sum " + BenchInputs::BigFile() + " > /dev/null"); }
BENCHMARK(BM_Tool_md5sum)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Crc32FromFile(benchmark::State& state) {
    const std::string& file = BenchInputs::BigFile();
    for (auto _ : state) benchmark::DoNotOptimize(CryptUtils::CRC32FromFile(file));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_Crc32FromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tool_python_crc32(benchmark::State& state) { RunTool(state, BenchInputs::PythonCrc32Command(BenchInputs::BigFile())); }
BENCHMARK(BM_Tool_python_crc32)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many small files: where a fixed cost per call shows.
void BM_Md5SmallFiles(benchmark::State& state) {
    const auto& files = BenchInputs::SmallFiles();
    for (auto _ : state) {
        for (const auto& f : files) benchmark::DoNotOptimize(CryptUtils::Md5FromFile(f));
    }
}
BENCHMARK(BM_Md5SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tool_md5sum_small(benchmark::State& state) {
    // Writes the files before the timed loop; the command below finds them by pattern.
    BenchInputs::SmallFiles();
    RunTool(state, "md5sum " + BenchInputs::SmallFilesFolder() + "/*.txt > /dev/null");
}
BENCHMARK(BM_Tool_md5sum_small)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Crc32SmallFiles(benchmark::State& state) {
    const auto& files = BenchInputs::SmallFiles();
    for (auto _ : state) {
        for (const auto& f : files) benchmark::DoNotOptimize(CryptUtils::CRC32FromFile(f));
    }
}
BENCHMARK(BM_Crc32SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// One interpreter start is spread over all 2000 files here, whereas BM_Crc32SmallFiles makes a
// separate call for each file.
void BM_Tool_python_crc32_small(benchmark::State& state) {
    BenchInputs::SmallFiles();
    RunTool(state, BenchInputs::PythonCrc32Command(BenchInputs::SmallFilesFolder() + "/*.txt"));
}
BENCHMARK(BM_Tool_python_crc32_small)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecompressFileLZMA(benchmark::State& state) {
    const std::string& packed = BenchInputs::BigLzma();
    const std::string out = BenchInputs::Folder() + "/ours.out";
    for (auto _ : state) {
        if (!CryptUtils::DecompressFileLZMA(packed, out)) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    // The rate counts decoded bytes, taken from the output file, and not the packed size.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(out)));
}
BENCHMARK(BM_DecompressFileLZMA)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both decoders write a file of the same size to the same disk.
void BM_Tool_xz_d(benchmark::State& state) {
    const std::string out = BenchInputs::Folder() + "/xz.out";
    // Removing the old output is part of the timed command. The shell returns the status of xz, so
    // a failed decode reaches RunTool.
    RunTool(state, "rm -f " + out + " && xz -d -c --format=lzma " + BenchInputs::BigLzma() + " > " + out);
}
BENCHMARK(BM_Tool_xz_d)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipFile(benchmark::State& state) {
    const std::string& zip = BenchInputs::ManyEntryZip();
    // The trailing slash matters because UnzipFile appends entry names as they are: without it
    // "d0/entry0.txt" would land in "ours-unzipd0". The first pass creates the files and later
    // ones replace them.
    const std::string dest = BenchInputs::Folder() + "/ours-unzip/";
    for (auto _ : state) {
        if (!ZipHelper::UnzipFile(zip, dest)) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
}
BENCHMARK(BM_UnzipFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Tool_unzip(benchmark::State& state) {
    // With -o the tool overwrites without asking; a prompt would stall every pass after the first.
    RunTool(state, "unzip -q -o " + BenchInputs::ManyEntryZip() + " -d " + BenchInputs::Folder() + "/tool-unzip");
}
BENCHMARK(BM_Tool_unzip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// One access to the settings as the text lookup makes it, once per looked-up string: the
// overlay file is checked for changes but neither read nor parsed again.
void BM_SettingReaderAccess(benchmark::State& state) {
    engine::Resources::SetRoot(fs::path(MV_SOURCE_DIR) / "assets" / "Resources");
    engine::Application::SetStreamingAssetsPath(fs::path(MV_SOURCE_DIR) / "assets" / "StreamingAssets");
    // Makes the first access outside the timed loop and ensures that the loop does not dereference
    // null.
    if (!SettingReader::ScriptableObject()) {
        state.SkipWithError("no packaged SettingAsset");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SettingReader::ScriptableObject()->Language);
}
// Nothing runs in a child process here, so the default CPU time is kept.
BENCHMARK(BM_SettingReaderAccess)->Unit(benchmark::kMicrosecond);

}  // namespace
