// Engine benchmarks. `--plain` prints one line per benchmark, "name value unit", so runs
// can be compared with a plain diff; other flags are Google Benchmark's.
#include <benchmark/benchmark.h>

#include "bench/support/BenchArgs.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace {

class PlainReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            std::printf("%s %.1f %s\n", run.benchmark_name().c_str(), run.GetAdjustedRealTime(),
                        benchmark::GetTimeUnitString(run.time_unit));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool plain = benchsupport::Initialize(argc, argv);
    if (plain) {
        PlainReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
