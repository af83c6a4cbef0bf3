// One libFuzzer executable per target: MV_FUZZ_TARGET names it at compile time.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/fuzz/FuzzTargets.h"

namespace {
const fuzz::Target* gTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The lookup happens once, before the first input; an unknown name aborts here, so gTarget is
    // not null when inputs arrive.
    gTarget = fuzz::FindTarget(MV_FUZZ_TARGET);
    if (!gTarget) std::abort();
    // The process id gives fuzzers running in parallel separate scratch folders.
    fuzz::Prepare(std::filesystem::temp_directory_path() / ("mvfuzz-" + std::to_string(::getpid())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gTarget->run(data, size);
    return 0;
}
