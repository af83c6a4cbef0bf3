#pragma once
// Start of every benchmark main: takes out "--plain" (one "name value unit" line per
// benchmark, for comparing runs), quiets the log and hands the rest to Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace benchsupport {

// Returns whether "--plain" was given.
inline bool Initialize(int argc, char** argv) {
    bool plain = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) plain = true;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    engine::Debug::SetEcho(false);
    benchmark::Initialize(&n, args.data());
    return plain;
}

// The whole main of a benchmark that needs nothing around its runs.
inline int RunMain(int argc, char** argv) {
    Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
