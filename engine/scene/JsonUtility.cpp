#include "engine/scene/JsonUtility.h"

#include "engine/core/Log.h"
#include "engine/scene/detail/FieldAccess.h"

namespace engine {

using detail::FieldAccess;

bool JsonUtility::FromJsonOverwrite(const std::string& text, void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError(std::string("JsonUtility: no registered type for ") + type.name());
        return false;
    }
    std::optional<Json> j = JsonMapper::Parse("JsonUtility", text, type);
    if (!j) return false;
    // Members that fit are set even when another one does not; the rest keep their values.
    std::string why;
    if (!FieldAccess::Read(*info, obj, *j, nullptr, why)) {
        JsonMapper::ReportMismatch("JsonUtility", type, why);
        return false;
    }
    return true;
}

}  // namespace engine
