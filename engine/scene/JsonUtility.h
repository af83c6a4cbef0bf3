#pragma once
#include <string>
#include <typeindex>

#include "engine/scene/JsonMapper.h"

namespace engine {

// Overwrites an existing object from JSON text; members the text does not name keep
// their values.
class JsonUtility {
public:
    static bool FromJsonOverwrite(const std::string& text, void* obj, std::type_index type);
    template <class T>
    static bool FromJsonOverwrite(const std::string& text, T& obj) { return JsonMapper::Fill("JsonUtility", text, obj); }
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) { return JsonMapper::ToJson(obj, pretty); }
};

}  // namespace engine
