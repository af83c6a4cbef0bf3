/*
 * Turns JSON text or a file into a filled object of a registered type. Both entry points end in
 * Fill, which checks the syntax before the mapper writes to the object; the file route first
 * strips what is not JSON.
 */
#include "base/SimpleJsonReader.h"

#include <filesystem>
#include <system_error>

#include "base/FileHelper.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"

namespace {
bool Fill(const std::string& text, void* obj, std::type_index type, const std::string& where) {
    if (text.empty()) return false;
    try {
        // Parsed only for its exception, so that a syntax error is logged with the place it came
        // from; the mapper then gets the text itself.
        const engine::Json parsed = engine::Json::parse(text);
        (void)parsed;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(e.what()) + "\n  at " + where);
        return false;
    }
    // The mapper logs its own line when the JSON does not fit the type.
    return engine::JsonMapper::FromJsonInto(text, obj, type);
}
}  // namespace

bool SimpleJsonReader::FillFromString(const std::string& text, void* obj, std::type_index type) {
    return Fill(text, obj, type, "SimpleJsonReader.ReadFromString");
}

bool SimpleJsonReader::FillFromFile(const std::string& fileName, void* obj, std::type_index type) {
    if (fileName.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        engine::Debug::LogError("File not exist at: " + fileName);
        return false;
    }
    std::optional<std::string> bytes = FileHelper::ReadFileAllBytes(fileName);
    if (!bytes) return false;
    // A UTF-8 byte-order mark is not part of the JSON. It goes before the empty test, so a file
    // holding just the mark counts as empty.
    if (bytes->size() >= 3 && bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->erase(0, 3);
    if (bytes->empty()) {
        engine::Debug::LogError("Empty JSON file: " + fileName);
        return false;
    }
    return Fill(*bytes, obj, type, "SimpleJsonReader.ReadFromFile(" + fileName + ")");
}
