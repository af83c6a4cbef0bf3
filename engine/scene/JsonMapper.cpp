#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/FieldAccess.h"
#include "engine/scene/Prefab.h"

namespace engine {

namespace {

std::string TypeLabel(const TypeInfo* info, std::type_index type) { return info ? info->name : std::string(type.name()); }

}  // namespace

Json JsonMapper::ToJsonValue(const void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError("JsonMapper: no registered type for " + TypeLabel(nullptr, type));
        return nullptr;
    }
    return FieldAccess::Write(*info, obj);
}

bool JsonMapper::FromJsonInto(const std::string& text, void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError("JsonMapper: no registered type for " + TypeLabel(nullptr, type));
        return false;
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        Debug::LogError("JsonMapper: " + info->name + ": text is not JSON: " + e.what());
        return false;
    }
    std::string err;
    if (!FieldAccess::Read(*info, obj, j, nullptr, err)) {
        Debug::LogError("JsonMapper: " + info->name + ": " + err);
        return false;
    }
    return true;
}

std::string JsonMapper::Dump(const Json& j, bool pretty) {
    // Replacing invalid UTF-8 keeps dump from throwing on texts that came from outside.
    return j.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
