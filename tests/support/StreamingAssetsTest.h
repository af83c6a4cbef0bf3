#pragma once
// A fresh engine whose streaming assets folder is an empty folder of the test's own.
#include <filesystem>

#include "engine/app/Application.h"
#include "tests/support/EngineTest.h"

class StreamingAssetsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        streaming = dataDir / "streaming";
        std::filesystem::create_directories(streaming);
        engine::Application::SetStreamingAssetsPath(streaming);
    }
    std::filesystem::path streaming;
};
