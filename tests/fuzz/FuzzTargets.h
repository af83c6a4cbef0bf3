#pragma once
// The parsers that read what the game does not control, each as one function over raw
// bytes. The same functions serve the libFuzzer executables (built with -DMV_FUZZ=ON) and
// the seed-corpus test that runs in every build. A target must never crash, hang or leak;
// its result is not checked.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;  // also the seed folder under tests/fuzz/corpus
    void (*run)(const std::uint8_t* data, std::size_t size);
};

// Every target, by name.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// Sets up what the targets need once per process: a scratch folder for files, the
// packaged resources, a fake platform side, and a quiet log.
void Prepare(const std::filesystem::path& scratch);

}  // namespace fuzz
