// Base library benchmarks. Each helper runs beside the command-line tool that does the
// same job (md5sum, python's zlib.crc32, xz -d, unzip) on the same generated input in the same run, and
// a summary prints the tool's time over ours (1.0 = as fast; the target is at least 0.9).
// `--plain` prints one line per benchmark, "name value unit"; other flags are Google
// Benchmark's. Inputs live in a temporary folder removed at exit.
#include <benchmark/benchmark.h>

#include "bench/support/BenchArgs.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/base/BenchInputs.h"
#include "engine/core/Log.h"

namespace {

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bool plain) : plain_(plain) {}
    bool ReportContext(const Context& context) override { return plain_ ? true : ConsoleReporter::ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const double ms = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            times[run.benchmark_name()] = ms;
            if (plain_) {
                std::printf("%s %.1f %s\n", run.benchmark_name().c_str(), run.GetAdjustedRealTime(),
                            benchmark::GetTimeUnitString(run.time_unit));
            }
        }
        if (!plain_) ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;

private:
    bool plain_;
};

double Find(const std::map<std::string, double>& times, const std::string& prefix) {
    for (const auto& [name, ms] : times) {
        if (name.rfind(prefix, 0) == 0) return ms;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool plain = benchsupport::Initialize(argc, argv);
    CollectingReporter reporter(plain);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const struct {
        const char* label;
        const char* ours;
        const char* tool;
    } pairs[] = {
        {"MD5 of 64 MiB", "BM_Md5FromFile", "BM_Tool_md5sum"},
        {"CRC-32 of 64 MiB", "BM_Crc32FromFile", "BM_Tool_python_crc32"},
        {"MD5 of 2,000 small files", "BM_Md5SmallFiles", "BM_Tool_md5sum_small"},
        {"CRC-32 of 2,000 small files", "BM_Crc32SmallFiles", "BM_Tool_python_crc32_small"},
        {"LZMA decode to 64 MiB", "BM_DecompressFileLZMA", "BM_Tool_xz_d"},
        {"unzip 2,000 entries", "BM_UnzipFile", "BM_Tool_unzip"},
    };
    std::printf("\n%-32s %12s %12s %8s\n", "job", "ours ms", "tool ms", "tool/ours");
    for (const auto& p : pairs) {
        const double ours = Find(reporter.times, p.ours), tool = Find(reporter.times, p.tool);
        if (ours <= 0 || tool <= 0) continue;
        std::printf("%-32s %12.1f %12.1f %8.2f\n", p.label, ours, tool, tool / ours);
    }
    benchmark::Shutdown();
    BenchInputs::Remove();
    return 0;
}
