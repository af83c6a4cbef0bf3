#pragma once
// The desktop side's small JSON files: read whole (null when missing, logged and null when
// unreadable), members read with their defaults kept, and written through a temporary file.
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace platform::jsonfile {

engine::Json Read(const std::filesystem::path& file);
bool Write(const std::filesystem::path& file, const engine::Json& j);

template <class T>
void ReadMember(const engine::Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::Debug::LogWarning(std::string("platform: setting \"") + name + "\" has the wrong type; default kept");
    }
}

}  // namespace platform::jsonfile
