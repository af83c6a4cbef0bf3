/*
 * Reads a whole file into memory and parses it, turning read and parse failures into one log line
 * and an empty optional.
 */
#include "engine/storage/JsonAsset.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

std::optional<Json> JsonAsset::ReadFile(const std::filesystem::path& file, const std::string& resourcePath,
                                        const std::string& kind) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError(kind + " " + resourcePath + ": cannot read the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    // An empty file ends up there too.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError(kind + " " + resourcePath + ": not valid JSON");
        return std::nullopt;
    }
    return j;
}

std::optional<Json> JsonAsset::Read(const std::string& path, const std::string& kind) {
    auto file = Resources::Resolve(path, {".json"});
    // Returns before ReadFile, so a missing file never reaches its "cannot read" error.
    if (!file) return std::nullopt;
    return ReadFile(*file, path, kind);
}

}  // namespace engine
