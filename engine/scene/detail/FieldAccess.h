#pragma once
// Reads and writes the registered fields of an object, handing each field's accessors the
// pointer its declaring type expects (a base's fields get the base subobject).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/TypeRegistry.h"

namespace engine::detail {

struct BoundField {
    const FieldInfo* info = nullptr;
    void* obj = nullptr;  // what info->read and info->write take
};

class FieldAccess {
public:
    // The pointer to a component that its registered type's accessors take.
    static void* PointerOf(const TypeInfo& info, Component* component);
    // Every field, base fields first, each type's in declaration order.
    static std::vector<BoundField> Bind(const TypeInfo& info, void* obj);
    // Searches the type, then its bases; info is null when no field has the name.
    static BoundField Find(const TypeInfo& info, void* obj, std::string_view name);
    // Sets the fields the JSON object names; other fields keep their values and members
    // that name no field are ignored. Every member that fits is set; false with the first
    // failure in err when any did not.
    static bool Read(const TypeInfo& info, void* obj, const Json& j, LoadContext* ctx, std::string& err);
    static Json Write(const TypeInfo& info, const void* obj);
};

}  // namespace engine::detail
