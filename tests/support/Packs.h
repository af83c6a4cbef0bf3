#pragma once
// Resource packs for the pipeline tests, made by the pack tool from files written here.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/Files.h"

namespace testsupport {

// Writes the files (resource path -> bytes) under src and builds the pack into out.
inline bool BuildPack(const std::filesystem::path& src, const std::filesystem::path& out, const std::string& pack,
                      unsigned version, const std::map<std::string, std::string>& files) {
    std::filesystem::remove_all(src);
    for (const auto& [path, bytes] : files) WriteAll(src / path, bytes);
    std::filesystem::remove_all(out);
    const std::string cmd = std::string("'") + MV_PACKGEN_EXE + "' '" + out.string() + "' " + pack + " " +
                            std::to_string(version) + " '" + src.string() + "'";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace testsupport
