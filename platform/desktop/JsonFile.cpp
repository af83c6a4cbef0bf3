/*
 * Reads and writes whole JSON files so that callers get either an object or null, and a failed
 * write leaves the earlier file in place.
 */
#include "platform/desktop/JsonFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::jsonfile {

engine::Json Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    // Valid JSON that is not an object, such as an array, is refused too.
    if (j.is_discarded() || !j.is_object()) {
        engine::Debug::LogWarning("platform: unreadable settings file " + file.string() + "; defaults used");
        return nullptr;
    }
    return j;
}

bool Write(const std::filesystem::path& file, const engine::Json& j) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, which needs the complete text on
        // disk and, on Windows, a closed file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << j.dump(2) << '\n';
        if (!out) return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        engine::Debug::LogWarning("platform: cannot write " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform::jsonfile
