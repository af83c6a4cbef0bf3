#pragma once
// The two storage roots, captured from the engine on first use and kept for the process.
#include <string>

class Platform {
public:
    static const std::string& STREAMING_ASSETS_PATH();
    static const std::string& PERSISTENT_DATA_PATH();
};
