/*
 * Turns content trees into text files under the root and keeps the paths that are up to date on
 * disk. A failed write or a reported content fault clears ok_, and nothing here sets it again, so
 * a later success cannot hide it.
 */
#include "tools/levelgen/ContentWriter.h"

#include <cstdio>
#include <fstream>

namespace levelgen {

bool ContentWriter::Write(const std::string& resourcePath, const Json& content) {
    const std::filesystem::path file = root_ / (resourcePath + ".json");
    // The code is not tested: without the directory, opening the file below fails and is reported
    // there.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = content.dump(1) + "\n";
    // Unchanged files keep their time stamps, so a rebuild does not touch them.
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) {
                written_.push_back(resourcePath);
                return true;
            }
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::fprintf(stderr, "levelgen: cannot write %s\n", file.string().c_str());
        ok_ = false;
        return false;
    }
    written_.push_back(resourcePath);
    return true;
}

void ContentWriter::Fail(const std::string& what) {
    std::fprintf(stderr, "levelgen: %s\n", what.c_str());
    ok_ = false;
}

}  // namespace levelgen
