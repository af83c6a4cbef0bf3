/*
 * Keeps one parsed JSON file and writes its members into objects through their registered fields.
 * Members decides whether the held parse still fits the file and calls Parse if not; Apply then
 * works on that result without touching the disk. LoadDataAsset is separate and keeps nothing.
 */
#include "base/JsonOverlay.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "base/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"

namespace fs = std::filesystem;

// Returns a reference to the held value, so a later call can change what the caller sees through
// it.
const engine::Json& JsonOverlay::Members(const std::string& path) {
    if (path != path_) {
        path_ = path;
        known_ = false;
        present_ = false;
        members_ = nullptr;
    }
    // An address has no file time to compare, so its first result, even an empty one, is kept
    // until the path changes.
    if (FileHelper::IsUrlPath(path)) {
        if (!known_) {
            known_ = true;
            Parse(FileHelper::ReadFileAllText(path), path);
        }
        return members_;
    }
    // One stat per access; the file is read only when it is new or changed.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!exists) {
        // Logged on the first miss and when a file seen before disappears, not on each access in
        // between.
        if (present_ || !known_) engine::Debug::LogError("File not exist at: " + path);
        known_ = true;
        present_ = false;
        members_ = nullptr;
        return members_;
    }
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (known_ && present_ && mtime == mtime_ && size == size_) return members_;
    // Recorded before parsing, so a malformed file is reported once and not parsed again until its
    // time or size changes.
    known_ = true;
    present_ = true;
    mtime_ = mtime;
    size_ = size;
    Parse(FileHelper::ReadFileAllText(path), path);
    return members_;
}

void JsonOverlay::Parse(const std::string& text, const std::string& path) {
    ++parseCount_;
    members_ = nullptr;
    if (text.empty()) return;
    // With exceptions off, a syntax error yields a discarded value instead of throwing.
    engine::Json parsed = engine::Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Debug::LogError("Invalid JSON object in " + path);
        return;
    }
    members_ = std::move(parsed);
}

bool JsonOverlay::Apply(const engine::Json& members, void* obj, std::type_index type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    if (!info) return false;
    // The result tells only whether the type is registered, so having nothing to apply still
    // counts as success.
    if (!members.is_object()) return true;
    for (const auto& [name, value] : members.items()) {
        const engine::FieldInfo* field = info->FindField(name);
        if (!field) continue;
        std::string error;
        field->read(obj, value, nullptr, error);
    }
    return true;
}

bool JsonOverlay::LoadDataAsset(const fs::path& file, void* obj, std::type_index type) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Debug::LogError("Cannot read data asset " + file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return engine::JsonUtility::FromJsonOverwrite(text.str(), obj, type);
}
