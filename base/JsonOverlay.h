#pragma once
// A JSON file laid over a registered object: the file is read and parsed once, and again
// only when its size or modification time changes; each Apply then writes the parsed
// members into the object through the type's registered fields (members that name no
// field are ignored, fields not named keep their values). Main thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <typeindex>

#include "engine/core/Json.h"

class JsonOverlay {
public:
    // The parsed top-level object of the file at path (a file path or an address, which is
    // fetched once); null when the file is missing, empty or not a JSON object.
    const engine::Json& Members(const std::string& path);
    // Writes members into obj of the registered type; false when the type is unregistered.
    static bool Apply(const engine::Json& members, void* obj, std::type_index type);
    // Fills obj from the JSON data-asset file; false (and an error line) when unreadable.
    static bool LoadDataAsset(const std::filesystem::path& file, void* obj, std::type_index type);

    // How many times the file has been read and parsed.
    int parseCount() const { return parseCount_; }

private:
    void Parse(const std::string& text, const std::string& path);

    std::string path_;
    bool known_ = false;
    bool present_ = false;
    std::int64_t mtime_ = 0;  // nanoseconds
    std::uintmax_t size_ = 0;
    engine::Json members_;
    int parseCount_ = 0;
};
