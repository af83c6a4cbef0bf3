#pragma once
// Test harness: each test gets a fresh world with its own data folder, the packaged
// resources (or fixtures) as resource root, fixed clocks, a seeded random source and a
// captured log.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

struct LogLine {
    engine::LogType type;
    std::string text;
};

class LogCapture {
public:
    LogCapture() = default;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { Stop(); }
    void Start();
    void Stop();
    std::vector<LogLine> Lines() const;
    // Lines containing the text (of the type, if given).
    int Count(const std::string& text) const;
    int Count(engine::LogType type) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    void Clear();
    std::string Dump() const;

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::uint64_t token_ = 0;
};

// Path of a file under tests/fixtures.
std::filesystem::path Fixture(const std::string& relative);
// The packaged assets folder (assets/).
std::filesystem::path AssetsDir();

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of dt seconds (unscaled).
    void Step(int frames = 1, float dt = 1.f / 60.f);
    // Runs frames of dt until at least seconds of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);
    // Points the resource root somewhere else (a fixture folder) and reads its project
    // settings (the built-in ones when it has none).
    void UseResourceRoot(const std::filesystem::path& root);

    std::filesystem::path dataDir;  // fresh per test; removed afterwards
    LogCapture logs;
};

}  // namespace testsupport
