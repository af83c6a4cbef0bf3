#pragma once
// Content: scene files and templates ("prefabs", Prefab.h) under the resource root, built
// into live objects; templates instantiate as deep copies. Both are JSON. A scene file is { "objects": [ ... ] }; a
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
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Prefab;
class Transform;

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

}  // namespace engine
