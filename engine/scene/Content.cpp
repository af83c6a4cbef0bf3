/*
 * Turns scene files, templates and live objects into new object trees. Each build takes the same
 * path: get the JSON, open an InstantiationScope, let a ContentBuilder make the objects, name and
 * place the root if needed, then call Finish. Changes to the root belong between the build and
 * Finish, because components wake only afterwards. A live object is copied by writing it to JSON
 * first and building from that.
 */
#include "engine/scene/Content.h"

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/ContentBuilder.h"
#include "engine/scene/detail/ContentWriter.h"
#include "engine/scene/detail/PrefabLoader.h"

namespace engine {

using detail::ContentBuilder;
using detail::ContentLoad;
using detail::ContentWriter;
using detail::PrefabLoader;

namespace {

// Templates and copies of live objects get the suffix, as the game's code expects; objects
// of scene files and nested templates keep their names.
const char* const kCloneSuffix = "(Clone)";

// Picks the label for error lines: the asset path, else the name, else the word "template".
std::string SourceOf(const Prefab& prefab) {
    if (!prefab.assetPath().empty()) return prefab.assetPath();
    return prefab.name().empty() ? std::string("template") : prefab.name();
}

}  // namespace

bool Content::LoadSceneObjects(const std::string& name) {
    const std::string path = "Scenes/" + name;
    ContentLoad outcome = ContentLoad::Loaded;
    std::optional<Json> file;
    // A scene in an open bundle wins over a file of the same name, and if its text does not parse
    // the load fails without trying the file.
    if (std::optional<std::string> text = AssetBundle::FindOpenScene(name)) {
        try {
            file = Json::parse(*text);
        } catch (const std::exception& e) {
            Debug::LogError("Content: the bundle scene \"" + name + "\" is not JSON: " + e.what());
            return false;
        }
    } else {
        file = PrefabLoader::ReadFile(path, outcome);
    }
    if (!file) {
        // Other failed outcomes return false without a line from here.
        if (outcome == ContentLoad::Missing) Debug::LogError("Content: missing scene file \"" + path + "\"");
        return false;
    }
    const Json* objects = file->is_object() && file->contains("objects") ? &(*file)["objects"] : nullptr;
    if (!objects || !objects->is_array()) {
        Debug::LogError("Content: \"" + path + "\" has no \"objects\" list");
        return false;
    }
    // Declared before the builder, so the scope closes after Finish has run and the builder is
    // destroyed.
    InstantiationScope scope;
    ContentBuilder builder;
    builder.BuildScene(*objects, path);
    builder.Finish();
    return true;
}

std::shared_ptr<Prefab> Content::LoadPrefab(const std::string& path) {
    ContentLoad outcome = ContentLoad::Loaded;
    std::shared_ptr<Prefab> prefab = PrefabLoader::Load(path, outcome);
    if (!prefab && outcome == ContentLoad::Missing) Debug::LogError("Content: missing template \"" + path + "\"");
    return prefab;
}

namespace {

// Builds a template's copy inside one instantiation scope; place runs before any Awake.
template <class Place>
GameObject* InstantiateTemplate(const Prefab& prefab, Place place) {
    Prefab::RegisterLoader();
    InstantiationScope scope;
    ContentBuilder builder;
    // Built without a parent even when the caller has one; place attaches it afterwards. A
    // template root named "Door" becomes "Door(Clone)".
    GameObject* go = builder.BuildTemplate(prefab.root, SourceOf(prefab), nullptr);
    if (go) {
        go->SetName(go->name() + kCloneSuffix);
        place(go);
    }
    builder.Finish();
    return go;
}

}  // namespace

GameObject* Content::Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    return InstantiateTemplate(prefab, [&](GameObject* go) {
        // Without a parent the root keeps the template's transform and worldPositionStays has no
        // effect.
        if (parent) go->transform()->SetParent(parent, worldPositionStays);
    });
}

GameObject* Content::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateTemplate(prefab, [&](GameObject* go) {
        // Parent first, pose second: under a parent at x = 10, a position of x = 3 stays 3 in the
        // world. In the reverse order SetParent would take the 3 as local and the copy would land
        // at 13.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    });
}

GameObject* Content::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Prefab::RegisterLoader();
    Transform* from = original.transform();
    const Json tree = ContentWriter::Write(original);
    InstantiationScope scope;
    ContentBuilder builder;
    GameObject* go = builder.BuildClone(tree, "copy of \"" + from->GetPath() + "\"", from->GetPath(), nullptr);
    if (go) {
        go->SetName(original.name() + kCloneSuffix);
        // With a parent and worldPositionStays false, the copied transform is taken as local to
        // the new parent. Otherwise the world pose must be set by hand, because the copy is built
        // as a root: an original at local x = 1 under a parent at x = 5 stands at 6, but its copy
        // would start at 1.
        if (parent && !worldPositionStays) {
            go->transform()->SetParent(parent, false);
        } else {
            // The copy keeps the original's place in the world.
            go->transform()->SetPosition(from->position());
            go->transform()->SetRotation(from->rotation());
            // Attached last and with true, so the world pose just set survives.
            if (parent) go->transform()->SetParent(parent, true);
        }
    }
    builder.Finish();
    return go;
}

GameObject* Content::InstantiateJson(const Json& object, const std::string& source, Transform* parent) {
    Prefab::RegisterLoader();
    InstantiationScope scope;
    ContentBuilder builder;
    // Unlike the template path, the parent goes straight to the builder and the name gets no
    // suffix.
    GameObject* go = builder.BuildTemplate(object, source, parent);
    builder.Finish();
    return go;
}

}  // namespace engine
