/*
 * Turns a live object and its subtree into one JSON value, one recursive call per object. Name,
 * flags and local transform are read straight from the object. For components, the runtime type
 * picks a TypeInfo from the registry, and FieldAccess writes the fields that type describes.
 */
#include "engine/scene/detail/ContentWriter.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/detail/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// "enabled" appears only when false, so an entry without it stands for an enabled component.
// PointerOf comes first because the field accessors take the registered type's pointer, not a
// Component pointer.
Json WriteComponent(const TypeInfo& info, Component& c) {
    Json entry = Json::object();
    entry["type"] = info.name;
    if (!c.enabled()) entry["enabled"] = false;
    entry["fields"] = FieldAccess::Write(info, FieldAccess::PointerOf(info, &c));
    return entry;
}

}  // namespace

Json ContentWriter::Write(const GameObject& go) {
    Json out = Json::object();
    out["name"] = go.name();
    out["tag"] = go.tag();
    out["layer"] = go.layer();
    out["active"] = go.activeSelf();
    Transform* t = go.transform();
    const Vector3& p = t->localPosition();
    const Quaternion& q = t->localRotation();
    const Vector3& s = t->localScale();
    // Rotation goes out as the raw quaternion, which avoids a round trip through Euler angles.
    out["transform"] = Json{{"position", Json::array({p.x, p.y, p.z})},
                            {"rotation", Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}},
                            {"scale", Json::array({s.x, s.y, s.z})}};
    Json components = Json::array();
    // A derived transform is written as a component, so the copy gets the same kind.
    if (typeid(*t) != typeid(Transform)) {
        // An unregistered transform type adds no entry here; its local values are already in the
        // block above.
        if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*t)))) components.push_back(WriteComponent(*info, *t));
    }
    for (const auto& c : go.components()) {
        // The transform has been handled above, so an entry here would write it twice.
        if (c.get() == t) continue;
        const Component& component = *c;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
        if (!info) {
            Debug::LogWarning("Content: a component of the unregistered type " + std::string(typeid(component).name()) + " on \"" +
                              t->GetPath() + "\" is not copied");
            continue;
        }
        components.push_back(WriteComponent(*info, *c));
    }
    if (!components.empty()) out["components"] = std::move(components);
    if (t->childCount() > 0) {
        Json children = Json::array();
        // Children keep their order, and each nested call writes its whole subtree.
        for (Transform* child : t->children()) children.push_back(Write(*child->gameObject()));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace engine::detail
