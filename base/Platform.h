#pragma once
// The two storage roots, captured from the engine on first use and kept for the process.
#include <string>

class Platform {
public:
    static const std::string& STREAMING_ASSETS_PATH();
    static const std::string& PERSISTENT_DATA_PATH();

    // Tests: forgets the captured roots, so that the next use captures them again (a new
    // engine run in the same process). No other thread may be using them meanwhile.
    static void Reset();
};
