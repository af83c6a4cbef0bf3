#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/FieldAccess.h"
#include "engine/scene/Prefab.h"

namespace engine {

bool JsonUtility::FromJsonOverwrite(const std::string& text, void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError(std::string("JsonUtility: no registered type for ") + type.name());
        return false;
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        Debug::LogError("JsonUtility: " + info->name + ": text is not JSON: " + e.what());
        return false;
    }
    // Members that fit are set even when another one does not; the rest keep their values.
    std::string err;
    if (!FieldAccess::Read(*info, obj, j, nullptr, err)) {
        Debug::LogError("JsonUtility: " + info->name + ": " + err);
        return false;
    }
    return true;
}

}  // namespace engine
