/*
 * Walks a type's chain of TypeInfo records from derived to base, adjusting the object pointer at
 * each step so that every field is paired with the pointer its accessors take. Read looks fields
 * up one by one through Find, while Write takes the full list from Bind.
 */
#include "engine/scene/detail/FieldAccess.h"

namespace engine::detail {

void* FieldAccess::PointerOf(const TypeInfo& info, Component* component) {
    if (!component) return nullptr;
    return info.fromComponent ? info.fromComponent(component) : static_cast<void*>(component);
}

// The chain is gathered from derived to base and then read backwards: for C deriving from B
// deriving from A it holds C, B, A, and the fields come out as A's, B's, C's.
std::vector<BoundField> FieldAccess::Bind(const TypeInfo& info, void* obj) {
    struct Level {
        const TypeInfo* type;
        void* ptr;
    };
    std::vector<Level> chain;
    void* p = obj;
    for (const TypeInfo* t = &info; t; t = t->base()) {
        // Stored before toBase runs, so each level keeps its own type's pointer; without a toBase
        // the same address serves the base.
        chain.push_back({t, p});
        if (t->toBase && p) p = t->toBase(p);
    }
    std::vector<BoundField> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& f : it->type->fields) out.push_back({&f, it->ptr});
    }
    return out;
}

BoundField FieldAccess::Find(const TypeInfo& info, void* obj, std::string_view name) {
    void* p = obj;
    for (const TypeInfo* t = &info; t; t = t->base()) {
        for (const auto& f : t->fields) {
            // The first match wins, so a derived field hides a base field of the same name.
            if (f.name == name) return {&f, p};
        }
        if (t->toBase && p) p = t->toBase(p);
    }
    return {};
}

bool FieldAccess::Read(const TypeInfo& info, void* obj, const Json& j, LoadContext* ctx, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        BoundField field = Find(info, obj, it.key());
        if (!field.info) continue;  // members that name no field are ignored
        std::string why;
        if (!field.info->read(field.obj, it.value(), ctx, why)) {
            // Later failures leave err alone, and the loop goes on to the remaining members.
            if (ok) err = "member \"" + it.key() + "\": " + why;
            ok = false;
        }
    }
    return ok;
}

Json FieldAccess::Write(const TypeInfo& info, const void* obj) {
    Json out = Json::object();
    // With base fields first, a derived field of the same name overwrites the base's value, which
    // agrees with Find's choice.
    for (const BoundField& f : Bind(info, const_cast<void*>(obj))) out[f.info->name] = f.info->write(f.obj);
    return out;
}

}  // namespace engine::detail
