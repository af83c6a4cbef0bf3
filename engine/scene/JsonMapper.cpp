/*
 * Turns objects into JSON and JSON text back into objects, using the field descriptions in the
 * type registry. Reading goes through Parse and then the registered fields, and a failure at
 * either step is logged and returned as a plain failure value. The header's templates share Parse,
 * ReportMismatch and Dump with the untyped entry points here.
 */
#include "engine/scene/JsonMapper.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/detail/FieldAccess.h"

namespace engine {

using detail::FieldAccess;

namespace {

// Falls back to the runtime's own type name, so error lines can still name a type that is not
// registered.
std::string TypeLabel(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    return info ? info->name : std::string(type.name());
}

}  // namespace

Json JsonMapper::ToJsonValue(const void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError("JsonMapper: no registered type for " + TypeLabel(type));
        return nullptr;
    }
    return FieldAccess::Write(*info, obj);
}

std::optional<Json> JsonMapper::Parse(const char* who, const std::string& text, std::type_index type) {
    try {
        Json j = Json::parse(text);
        // A bare null is valid JSON but holds no value to fill an object from, so it fails like
        // malformed text.
        if (j.is_null()) {
            Debug::LogError(std::string(who) + ": " + TypeLabel(type) + ": text is null");
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        Debug::LogError(std::string(who) + ": " + TypeLabel(type) + ": text is not JSON: " + e.what());
        return std::nullopt;
    }
}

void JsonMapper::ReportMismatch(const char* who, std::type_index type, const std::string& why) {
    Debug::LogError(std::string(who) + ": " + TypeLabel(type) + ": " + why);
}

bool JsonMapper::FromJsonInto(const std::string& text, void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError("JsonMapper: no registered type for " + TypeLabel(type));
        return false;
    }
    std::optional<Json> j = Parse("JsonMapper", text, type);
    if (!j) return false;
    std::string why;
    // No load context is given here, and without one the codec for object references accepts only
    // JSON null.
    if (!FieldAccess::Read(*info, obj, *j, nullptr, why)) {
        ReportMismatch("JsonMapper", type, why);
        return false;
    }
    return true;
}

std::string JsonMapper::Dump(const Json& j, bool pretty) {
    // Replacing invalid UTF-8 keeps dump from throwing on texts that came from outside.
    return j.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
