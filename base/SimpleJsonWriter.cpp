/*
 * Serialises a registered object through the engine's mapper, in memory first and then, if asked,
 * to a file.
 */
#include "base/SimpleJsonWriter.h"

#include <exception>

#include "base/FileHelper.h"
#include "base/TypeName.h"
#include "engine/core/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"

bool SimpleJsonWriter::WriteToString(const void* obj, std::type_index type, std::string& text) {
    text.clear();
    // A null object and an unregistered type share this exit and its message.
    if (!obj || !engine::TypeRegistry::Find(type)) {
        engine::Debug::LogError("SimpleJsonWriter: no registered fields for " + TypeNameOf(type));
        return false;
    }
    try {
        text = engine::JsonMapper::Dump(engine::JsonMapper::ToJsonValue(obj, type), false);
        return true;
    } catch (const std::exception& e) {
        text.clear();
        engine::Debug::LogError(e.what());
        return false;
    }
}

bool SimpleJsonWriter::WriteToFile(const void* obj, std::type_index type, const std::string& fileName) {
    std::string text;
    // The text is complete before the file is touched, so an object that cannot be serialised
    // leaves an existing file as it was.
    if (!WriteToString(obj, type, text)) return false;
    return FileHelper::WriteTextToFile(fileName, text);
}
