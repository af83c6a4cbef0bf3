#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// Each fuzz target's seeds, run as the fuzzer would feed them: none may crash or hang (the
// sanitizer build also catches undefined behaviour and leaks on them).
class SeedCorpusTest : public testsupport::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void TearDown() override {
        platform::Platform::Uninstall();
        EngineTest::TearDown();
    }
};

TEST_P(SeedCorpusTest, EverySeedRunsThrough) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    fuzz::Prepare(dataDir / "fuzz");
    const fs::path seeds = fs::path(MV_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / GetParam();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(seeds)) files.push_back(entry.path());
    ASSERT_FALSE(files.empty()) << seeds;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = testsupport::ReadAll(file);
        target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SeedCorpusTest, ::testing::Values("plist", "bridge", "zip", "lzma", "scene", "audio"),
                         [](const auto& info) { return info.param; });

}  // namespace
