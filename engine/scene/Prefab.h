#pragma once
// Templates ("prefabs"): content files under the resource root that instantiate as deep
// copies, and scene files. Both are JSON. A scene file is { "objects": [ ... ] }; a
// template file is one object. An object entry:
//   { "name": "Door", "tag": "Gear", "layer": 8, "active": true,
//     "transform": { "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1] },
//     "components": [ { "type": "Door", "enabled": true, "fields": { "speed": 2, "handle": "Handle" } } ],
//     "children": [ ... ] }
// - "rotation" is Euler degrees [x,y,z] or a quaternion [x,y,z,w] / {"x":..,"w":..}.
// - "layer" is a number 0..31 (ProjectSettings.json names them); "tag" should be one the
//   project's tag list names.
// - A component whose type derives from Transform (RectTransform) replaces the object's
//   transform, keeping its place in the tree.
// - Fields hold numbers, texts, booleans, vectors as [x,y,z], colours as [r,g,b,a] or
//   "#RRGGBB", lists, objects for records, asset paths ("Anim/Swing") for assets, and object
//   paths for references to objects or components: in a template, a path from its root
//   ("" is the root, "Handle/Pin" below it); in a scene file, a path that starts with the
//   name of one of the file's root objects ("Level/Door").
// A template entry instantiates another template in place:
//   { "template": "Gears/Door", "name": "Door1", "tag": "Gear", "layer": 8, "active": false,
//     "transform": { ... },
//     "overrides": { "": { "Door": { "speed": 3 } },
//                    "Handle": { "name": "Knob", "active": false, "layer": 9, "tag": "Door",
//                                "transform": { ... }, "Latch": { "strength": 9 },
//                                "children": [ ... ] } },
//     "components": [ ... ], "children": [ ... ] }
// - The entry's own name, tag, layer, active flag and transform act on the template's root.
// - "overrides" is keyed by a path in the template's tree as the template made it ("" is
//   its root). Each override may set name, tag, layer, active, transform, and fields of a
//   component the object has, named by its type (a base type name matches a derived one),
//   and may add "children" under that object (built after every override).
// - "components" are added to the root and "children" built under it, after the overrides.
// - References in overrides, components and children are in the outer file's terms (a
//   template's paths from its own root; a scene's paths from its roots), since that file's
//   author wrote them; the nested template's own references are set from its root before
//   any override renames or moves an object in it.
// Every object's components wake (Awake, OnEnable) only after the whole file is built and
// every reference is set; objects made inactive wake when first activated.
// Errors are logged once each, naming the file and the item: an unknown component type or
// field, a value that does not fit (the field keeps its default), a reference or override
// path that names nothing, a missing or looping template, and any member not listed above
// ("member "x" is not understood and is ignored"). Loading goes on without that item.
#include <memory>
#include <optional>
#include <typeindex>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/Resources.h"

namespace engine {

class GameObject;
class Transform;

class Prefab : public Asset {
public:
    Json root;  // the template's root object
};

class Content {
public:
    // Loads "Scenes/<name>" into the active scene; false when the file is missing or bad.
    static bool LoadSceneObjects(const std::string& name);
    static std::shared_ptr<Prefab> LoadPrefab(const std::string& path);

    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
    static GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
    // Deep copy of a live object (its registered fields, children and references inside it).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Builds an object tree from JSON in the template form; source names it in error lines.
    static GameObject* InstantiateJson(const Json& object, const std::string& source, Transform* parent = nullptr);
};

// Object to JSON text and back through the registered fields, in declaration order.
// The templates take any type a field can have: registered records and components, and
// lists, text-keyed maps, optionals and plain values of them.
class JsonMapper {
public:
    static Json ToJsonValue(const void* obj, std::type_index type);
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) { return Dump(FieldCodec<T>::Write(obj), pretty); }
    // Fills a fresh T; nullopt (and a logged error) when the text is not JSON or does not fit.
    template <class T>
    static std::optional<T> FromJson(const std::string& text) {
        T obj{};
        if (!Fill("JsonMapper", text, obj)) return std::nullopt;
        return obj;
    }
    static bool FromJsonInto(const std::string& text, void* obj, std::type_index type);
    static std::string Dump(const Json& j, bool pretty);

    // Parses text for who (the log line's subject); null (after one error line) when the
    // text is not JSON or is JSON null.
    static std::optional<Json> Parse(const char* who, const std::string& text, std::type_index type);
    static void ReportMismatch(const char* who, std::type_index type, const std::string& why);
    // Sets obj from text; members the text does not name keep their values.
    template <class T>
    static bool Fill(const char* who, const std::string& text, T& obj) {
        std::optional<Json> j = Parse(who, text, typeid(T));
        if (!j) return false;
        std::string why;
        if (!FieldCodec<T>::Read(obj, *j, nullptr, why)) {
            ReportMismatch(who, typeid(T), why);
            return false;
        }
        return true;
    }
};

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
