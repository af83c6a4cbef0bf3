#pragma once
// Templates ("prefabs"): content files under the resource root that instantiate as deep
// copies, and scene files. Both are JSON:
//   { "name": "Door", "tag": "Gear", "layer": 8, "active": true,
//     "transform": { "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1] },
//     "components": [ { "type": "Door", "fields": { "speed": 2 } } ],
//     "children": [ ... , { "template": "Gears/Handle", "name": "Handle", "overrides": {...} } ] }
// A scene file is { "objects": [ ... ] }. Errors are logged once each, naming the file and
// the item; loading goes on without that item.
#include <memory>
#include <optional>
#include <typeindex>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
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
class JsonMapper {
public:
    static Json ToJsonValue(const void* obj, std::type_index type);
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) { return Dump(ToJsonValue(&obj, typeid(T)), pretty); }
    // Fills a fresh T; nullopt (and a logged error) when the text is not JSON or does not fit.
    template <class T>
    static std::optional<T> FromJson(const std::string& text) {
        T obj{};
        if (!FromJsonInto(text, &obj, typeid(T))) return std::nullopt;
        return obj;
    }
    static bool FromJsonInto(const std::string& text, void* obj, std::type_index type);
    static std::string Dump(const Json& j, bool pretty);
};

// Overwrites an existing object from JSON text; members the text does not name keep
// their values.
class JsonUtility {
public:
    static bool FromJsonOverwrite(const std::string& text, void* obj, std::type_index type);
    template <class T>
    static bool FromJsonOverwrite(const std::string& text, T& obj) { return FromJsonOverwrite(text, &obj, typeid(T)); }
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false) { return JsonMapper::ToJson(obj, pretty); }
};

}  // namespace engine
