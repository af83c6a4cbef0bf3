#include "engine/scene/TypeRegistry.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/detail/FieldAccess.h"

namespace engine {

namespace {

struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;  // registration order; addresses stay put
    // Second registrations of a name or type: kept alive for the builder that fills them,
    // never found.
    std::vector<std::unique_ptr<TypeInfo>> rejected;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // Registrations run during static initialisation, before the log may be ready, so
    // their complaints wait here until the first lookup.
    std::vector<std::string> pendingErrors;
};

// Function-local so that registrations from other files' static initialisers find it built.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void FlushPendingErrors(Registry& r) {
    if (r.pendingErrors.empty()) return;
    std::vector<std::string> lines;
    lines.swap(r.pendingErrors);
    for (const auto& line : lines) Debug::LogError(line);
}

}  // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& r = TheRegistry();
    auto stored = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *stored;
    const bool nameTaken = r.byName.count(ref.name) > 0;
    const bool typeTaken = ref.type != std::type_index(typeid(void)) && r.byType.count(ref.type) > 0;
    if (nameTaken || typeTaken) {
        r.pendingErrors.push_back("TypeRegistry: type name \"" + ref.name +
                                  (nameTaken ? "\" is already registered" : "\" names a type that is already registered") +
                                  "; the first registration is kept");
        r.rejected.push_back(std::move(stored));
        return ref;
    }
    r.byName.emplace(ref.name, &ref);
    if (ref.type != std::type_index(typeid(void))) r.byType.emplace(ref.type, &ref);
    r.types.push_back(std::move(stored));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    FlushPendingErrors(r);
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = TheRegistry();
    FlushPendingErrors(r);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = TheRegistry();
    FlushPendingErrors(r);
    std::vector<const TypeInfo*> out;
    out.reserve(r.types.size());
    for (const auto& t : r.types) out.push_back(t.get());
    return out;
}

const TypeInfo* TypeInfo::base() const {
    if (baseType == std::type_index(typeid(void)) || baseType == type) return nullptr;
    return TypeRegistry::Find(baseType);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const auto& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    if (!other) return false;
    for (const TypeInfo* t = this; t; t = t->base()) {
        if (t == other) return true;
    }
    return false;
}

// --- field access with the pointer each declaring type expects ---

namespace detail {

bool ReadRecord(void* obj, std::type_index type, const Json& j, LoadContext* ctx, std::string& err) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        err = std::string("no registered record type for ") + type.name();
        return false;
    }
    if (j.is_null()) return true;  // a record is a value: null leaves it as it is
    return FieldAccess::Read(*info, obj, j, ctx, err);
}

Json WriteRecord(const void* obj, std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) {
        Debug::LogError(std::string("TypeRegistry: no registered record type for ") + type.name());
        return nullptr;
    }
    return FieldAccess::Write(*info, obj);
}

}  // namespace detail

}  // namespace engine
