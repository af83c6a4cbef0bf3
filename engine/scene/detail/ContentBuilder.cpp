/*
 * Turns JSON entries for templates, scenes and clones into live objects with components,
 * transforms and children. A build call registers a File that fixes how object paths are read and
 * what errors are labelled with, then BuildObject recurses through the entry, handing entries with
 * a "template" member to BuildTemplateEntry. References to other objects met while reading fields
 * are not set at once but queued in pending_, because their targets may not exist yet. A nested
 * template's references are resolved as soon as its tree is built; the rest wait for Finish, which
 * must run after the build calls and then sends OnAfterDeserialize. Bad input is logged and
 * skipped, so the remainder of the content still builds.
 */
#include "engine/scene/detail/ContentBuilder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include "engine/app/ProjectSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/detail/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/PrefabLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine::detail {

namespace {

// Walks up the registered base types. Testing baseType as well as type means a direct subclass of
// Transform is recognised even if base() gives no entry for Transform itself.
bool DerivesFromTransform(const TypeInfo& info) {
    for (const TypeInfo* t = &info; t; t = t->base()) {
        if (t->type == typeid(Transform) || t->baseType == typeid(Transform)) return true;
    }
    return false;
}

// Looks the type up by the component's dynamic type, not by how it was declared. ApplyOverrides
// checks the result for null before using it.
const TypeInfo* InfoOf(const Component& c) { return TypeRegistry::Find(std::type_index(typeid(c))); }

std::string JoinItem(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// An object by path from the world's root objects (inactive ones included).
GameObject* FindInWorld(const std::string& path) {
    // "A/B/C" splits into first "A" and rest "B/C". Without a slash, substr(0, npos) takes the
    // whole path as the root's name and rest stays empty.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (GameObject* go : GameObject::AllObjects()) {
        if (go->transform()->parent() || go->name() != first) continue;
        if (rest.empty()) return go;
        // A root with the right name but without the rest of the path does not end the search, so
        // a second root of the same name still gets its turn.
        if (Transform* t = go->transform()->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

// An empty path means the root itself. A null root, which is what a failed build leaves in its
// File, finds nothing.
GameObject* FindUnder(GameObject* root, const std::string& path) {
    if (!root) return nullptr;
    if (path.empty()) return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// One content file of the build: where its object paths start, and its name for errors.
class ContentBuilder::File : public LoadContext {
public:
    // The kind decides how Resolve reads a path: from the template's root, from the names of the
    // scene's roots, or from the path the cloned object's original had.
    enum class Kind { Template, Scene, Clone };

    File(ContentBuilder& owner, std::string source) : owner_(owner), source_(std::move(source)) {}

    // Queues the reference instead of looking it up. The item, type and field names are copied
    // into the entry here because the pointers to them are cleared once the component's fields are
    // read, long before a failure could be reported.
    void ResolveObject(const std::string& path, std::function<void(GameObject*)> set) override {
        owner_.Queue({this, path, std::move(set), item ? *item : std::string(),
                      "component \"" + (typeName ? *typeName : std::string()) + "\" field \"" +
                          (fieldName ? *fieldName : std::string()) + "\""});
    }
    const std::string& Source() const override { return source_; }

    // Valid once the build has filled in root or roots, which happens after BuildObject returns;
    // until then the objects being built cannot be found from here.
    GameObject* Resolve(const std::string& path) const {
        switch (kind) {
            case Kind::Template:
                return FindUnder(root, path);
            case Kind::Scene: {
                // A scene has no single root for an empty path to mean, unlike a template.
                if (path.empty()) return nullptr;
                const auto slash = path.find('/');
                const std::string first = path.substr(0, slash);
                const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
                for (GameObject* r : roots) {
                    if (r->name() != first) continue;
                    // Roots may share a name, so the first one that also contains the rest of the
                    // path wins, in the order the scene lists them.
                    if (GameObject* go = FindUnder(r, rest)) return go;
                }
                return nullptr;
            }
            case Kind::Clone:
                if (path == originalPath) return root;
                // Moves paths inside the original over to the clone. With originalPath "Root/Orc",
                // the path "Root/Orc/Arm" becomes "Arm" under the clone's root. The check for '/'
                // keeps "Root/Orc2" from counting as a child of "Root/Orc".
                if (path.size() > originalPath.size() && path.compare(0, originalPath.size(), originalPath) == 0 &&
                    path[originalPath.size()] == '/') {
                    return FindUnder(root, path.substr(originalPath.size() + 1));
                }
                // A path outside the original keeps pointing at the object in the world, so a
                // clone shares its original's outside references.
                return FindInWorld(path);
        }
        return nullptr;
    }

    Kind kind = Kind::Template;
    GameObject* root = nullptr;
    std::vector<GameObject*> roots;
    std::string originalPath;
    // The object and field being read, for the error line of a reference that fails; each
    // points at a string that outlives the read.
    const std::string* item = nullptr;
    const std::string* typeName = nullptr;
    const std::string* fieldName = nullptr;

private:
    ContentBuilder& owner_;
    std::string source_;
};

ContentBuilder::ContentBuilder() = default;
ContentBuilder::~ContentBuilder() = default;

// Each File is allocated on its own, so references to it and the pointers held in pending entries
// stay valid when nested templates make files_ grow.
ContentBuilder::File& ContentBuilder::AddFile(const std::string& source) {
    files_.push_back(std::make_unique<File>(*this, source));
    return *files_.back();
}

// Stamps the entry with the component and field being read, taken from reading_.
// ReadComponentFields uses that stamp to cancel the entry if the same field is read again.
void ContentBuilder::Queue(Pending pending) {
    pending.owner = reading_.owner;
    pending.field = reading_.field;
    pending_.push_back(std::move(pending));
}

// The set drops duplicates and the vector keeps first-marked order, so a component filled by a
// template and then by an override gets one OnAfterDeserialize per Finish.
void ContentBuilder::MarkDeserialized(Component& c) {
    if (deserializedSet_.insert(&c).second) deserialized_.push_back(&c);
}

void ContentBuilder::Error(const File& file, const std::string& item, const std::string& what) const {
    if (item.empty()) Debug::LogError("Content: \"" + file.Source() + "\": " + what);
    else Debug::LogError("Content: \"" + file.Source() + "\" object \"" + item + "\": " + what);
}

// Keeps the source on templateStack_ during the build, so an entry inside that names the same
// template is refused instead of recursing forever. References stay queued until Finish, by which
// time file.root is set.
GameObject* ContentBuilder::BuildTemplate(const Json& object, const std::string& source, Transform* parent) {
    File& file = AddFile(source);
    file.kind = File::Kind::Template;
    templateStack_.push_back(source);
    GameObject* go = BuildObject(object, file, parent, std::string(), -1);
    templateStack_.pop_back();
    file.root = go;
    return go;
}

void ContentBuilder::BuildScene(const Json& objects, const std::string& source) {
    File& file = AddFile(source);
    file.kind = File::Kind::Scene;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The index serves error lines for entries that are not objects. Such entries return null
        // and are left out of roots.
        if (GameObject* go = BuildObject(objects[i], file, nullptr, std::string(), static_cast<int>(i))) {
            file.roots.push_back(go);
        }
    }
}

// Works like BuildTemplate, but originalPath lets paths written in terms of the original find
// their counterparts in the clone.
GameObject* ContentBuilder::BuildClone(const Json& object, const std::string& source, const std::string& originalPath,
                                       Transform* parent) {
    File& file = AddFile(source);
    file.kind = File::Kind::Clone;
    file.originalPath = originalPath;
    GameObject* go = BuildObject(object, file, parent, std::string(), -1);
    file.root = go;
    return go;
}

namespace {

// The members each kind of entry understands; anything else is named in one error line.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children"};
const char* const kTemplateKeys[] = {"template", "name",       "tag",      "layer",    "active",
                                     "transform", "components", "children", "overrides"};
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

template <std::size_t N>
bool Known(const char* const (&keys)[N], const std::string& key) {
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

}  // namespace

// Reports and nothing more: the entry is still built from the members that are understood.
// ApplyOverrides does not use it, since any other key there is taken as a component type.
template <std::size_t N>
void ContentBuilder::ReportUnknownKeys(const Json& entry, const char* const (&keys)[N], File& file, const std::string& item,
                                       const std::string& what) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!Known(keys, it.key())) Error(file, item, what + " member \"" + it.key() + "\" is not understood and is ignored");
    }
}

// Returns null when nothing was built, after which callers carry on with the next entry. An index
// of -1 marks a file's root entry, which has no position in a list.
GameObject* ContentBuilder::BuildObject(const Json& entry, File& file, Transform* parent, const std::string& parentItem,
                                        int index) {
    if (!entry.is_object()) {
        // Without a readable name the entry is located by position: index 2 under "Root" is
        // reported as "Root/#2".
        const std::string where = index < 0 ? parentItem : JoinItem(parentItem, "#" + std::to_string(index));
        Error(file, where, "expected an object");
        return nullptr;
    }
    std::string name = "GameObject";
    // The template path stands in for the name in error lines when the entry has no name of its
    // own.
    if (auto t = entry.find("template"); t != entry.end() && t->is_string()) name = t->get<std::string>();
    if (auto it = entry.find("name"); it != entry.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else Error(file, JoinItem(parentItem, name), "name: expected a text");
    }
    const std::string item = JoinItem(parentItem, name);
    if (entry.contains("template")) return BuildTemplateEntry(entry, file, parent, item);

    ReportUnknownKeys(entry, kObjectKeys, file, item, "object");
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    ApplyCommon(*go, entry, file, item);
    if (auto it = entry.find("components"); it != entry.end()) AddComponents(*go, *it, file, item);
    // Runs after the components because one of them may replace the object's transform; the values
    // must land on the transform the object ends up with. Children follow for the same reason, as
    // they are attached to that transform.
    ApplyEntryTransform(*go, entry, file, item);
    AddChildren(*go, entry, file, item);
    return go;
}

void ContentBuilder::ApplyEntryTransform(GameObject& go, const Json& entry, File& file, const std::string& item) {
    if (auto it = entry.find("transform"); it != entry.end()) {
        std::string err;
        if (!ApplyTransform(*go.transform(), *it, err)) Error(file, item, "transform " + err);
    }
}

void ContentBuilder::AddChildren(GameObject& go, const Json& entry, File& file, const std::string& item) {
    auto it = entry.find("children");
    if (it == entry.end()) return;
    if (!it->is_array()) {
        Error(file, item, "children: expected a list");
        return;
    }
    if (it->empty()) return;
    // nesting_ belongs to the builder and not to a file, so levels inside nested templates add to
    // those around them. The first list that goes too deep is reported and later ones are dropped
    // silently.
    if (nesting_ >= kMaxNesting) {
        if (!nestingReported_) Error(file, item, "children nested deeper than " + std::to_string(kMaxNesting) + " levels are left out");
        nestingReported_ = true;
        return;
    }
    ++nesting_;
    for (std::size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], file, go.transform(), item, static_cast<int>(i));
    --nesting_;
}

// Handles the members that objects, template entries and overrides share. A member that is absent
// leaves the current value alone, which is how a template entry keeps what the template set.
void ContentBuilder::ApplyCommon(GameObject& go, const Json& entry, File& file, const std::string& item) {
    if (auto it = entry.find("tag"); it != entry.end()) {
        if (it->is_string()) {
            const std::string tag = it->get<std::string>();
            // An undefined tag is reported but still set.
            if (!ProjectSettings::IsTagDefined(tag)) Error(file, item, "tag \"" + tag + "\" is not in the project's tag list");
            go.SetTag(tag);
        } else {
            Error(file, item, "tag: expected a text");
        }
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        // Tests the range on the wide value before narrowing to int. A number written as 5.0 is
        // not an integer to the JSON library and is refused.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) go.SetLayer(it->get<int>());
        else Error(file, item, "layer: expected an integer from 0 to 31");
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        if (it->is_boolean()) go.SetActive(it->get<bool>());
        else Error(file, item, "active: expected a boolean");
    }
}

// Builds the template under its own File, then applies the outer entry on top in a fixed order:
// name, common members, transform, overrides, children of overrides, extra components, extra
// children.
GameObject* ContentBuilder::BuildTemplateEntry(const Json& entry, File& file, Transform* parent, const std::string& item) {
    const Json& pathJson = entry["template"];
    if (!pathJson.is_string()) {
        Error(file, item, "template: expected a template path");
        return nullptr;
    }
    const std::string path = pathJson.get<std::string>();
    // Catches indirect loops too: if A contains B and B contains A, the stack holds A and B when A
    // is met again. Using one template several times side by side is fine, since its path is
    // popped after each build.
    if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) {
        Error(file, item, "template \"" + path + "\" contains itself");
        return nullptr;
    }
    ContentLoad outcome = ContentLoad::Loaded;
    std::shared_ptr<Prefab> prefab = PrefabLoader::Load(path, outcome);
    if (!prefab) {
        // Only a missing template is reported here; for any other failed outcome the entry is
        // skipped without a line from this method.
        if (outcome == ContentLoad::Missing) Error(file, item, "missing template \"" + path + "\"");
        return nullptr;
    }
    ReportUnknownKeys(entry, kTemplateKeys, file, item, "template entry");
    File& nested = AddFile(path);
    nested.kind = File::Kind::Template;
    templateStack_.push_back(path);
    // Entries from this index on were queued by the template's own build, so ResolveFrom(mark)
    // leaves the outer file's references waiting.
    const std::size_t mark = pending_.size();
    GameObject* go = BuildObject(prefab->root, nested, parent, std::string(), -1);
    templateStack_.pop_back();
    nested.root = go;
    if (!go) return nullptr;
    // Every object of the template exists now: its own references are set before the
    // entry renames or moves anything in it.
    ResolveFrom(mark);
    // The entry's own members act on the template's root, its overrides on any object of
    // the template's tree by path; values in both are in the outer file's terms (its
    // object paths, its error lines). Extra components and children come last, so override
    // paths only ever name what the template itself made.
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) go->SetName(it->get<std::string>());
    // A name that is not a text was already reported by BuildObject, so only the good case is
    // handled before this.
    ApplyCommon(*go, entry, file, item);
    ApplyEntryTransform(*go, entry, file, item);
    if (auto it = entry.find("overrides"); it != entry.end()) {
        if (!it->is_object()) {
            Error(file, item, "overrides: expected an object keyed by child path");
        } else {
            // Paths name the template's objects as it made them: find every target before
            // an override renames one.
            std::vector<Ref<GameObject>> targets;
            // Both later loops walk the overrides in the same order and index targets by position,
            // so a missing child must still add a null. With overrides for "Arm" and "Arm/Hand",
            // renaming "Arm" cannot hide "Arm/Hand", as both were found here.
            for (auto o = it->begin(); o != it->end(); ++o) {
                Transform* target = o.key().empty() ? go->transform() : go->transform()->Find(o.key());
                targets.emplace_back(target ? target->gameObject() : nullptr);
            }
            std::size_t i = 0;
            for (auto o = it->begin(); o != it->end(); ++o, ++i) {
                const std::string where = o.key().empty() ? item : JoinItem(item, o.key());
                if (!targets[i]) {
                    Error(file, item, "override of \"" + o.key() + "\": the template has no such child");
                } else if (!o->is_object()) {
                    Error(file, where, "override: expected an object");
                } else {
                    ApplyOverrides(*targets[i], *o, file, where);
                }
            }
            // Children an override adds under its object come after every override, like
            // the entry's own children, so no override path names one of them.
            i = 0;
            for (auto o = it->begin(); o != it->end(); ++o, ++i) {
                // Skips bad entries quietly because the loop before has reported them.
                if (targets[i] && o->is_object()) {
                    AddChildren(*targets[i], *o, file, o.key().empty() ? item : JoinItem(item, o.key()));
                }
            }
        }
    }
    if (auto it = entry.find("components"); it != entry.end()) AddComponents(*go, *it, file, item);
    AddChildren(*go, entry, file, item);
    return go;
}

// Changes an existing object in place. Known members are handled first and any other key is looked
// up as a component type; children are left to the caller, which adds them after all overrides.
void ContentBuilder::ApplyOverrides(GameObject& go, const Json& overrides, File& file, const std::string& item) {
    ApplyCommon(go, overrides, file, item);
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& key = it.key();
        if (key == "tag" || key == "layer" || key == "active" || key == "children") continue;
        if (key == "name") {
            if (it->is_string()) go.SetName(it->get<std::string>());
            else Error(file, item, "name: expected a text");
            continue;
        }
        if (key == "transform") {
            std::string err;
            if (!ApplyTransform(*go.transform(), *it, err)) Error(file, item, "transform " + err);
            continue;
        }
        // Any other member names a component type on the object.
        const TypeInfo* wanted = TypeRegistry::Find(key);
        Component* target = nullptr;
        const TypeInfo* targetInfo = nullptr;
        if (wanted) {
            for (const auto& c : go.components()) {
                const TypeInfo* info = InfoOf(*c);
                // Takes the first component whose type is the named one or derives from it, so a
                // base type may be used as the key. targetInfo keeps the concrete type, which
                // makes the fields of the derived type reachable as well.
                if (info && info->IsA(wanted)) {
                    target = c.get();
                    targetInfo = info;
                    break;
                }
            }
        }
        if (!target) {
            Error(file, item, "override of component \"" + key + "\": the object has no such component");
            continue;
        }
        if (!it->is_object()) {
            Error(file, item, "override of component \"" + key + "\": expected an object of fields");
            continue;
        }
        ReadComponentFields(*target, *targetInfo, *it, file, item);
    }
}

void ContentBuilder::AddComponents(GameObject& go, const Json& list, File& file, const std::string& item) {
    if (!list.is_array()) {
        Error(file, item, "components: expected a list");
        return;
    }
    // A replacement transform goes in first, so no field read below points into the one
    // it replaces.
    for (const Json& entry : list) AddComponentEntry(go, entry, file, item, true);
    for (const Json& entry : list) AddComponentEntry(go, entry, file, item, false);
}

// Called twice per entry, once per pass, and each valid entry is acted on in just one of them.
// Errors about the type name are left to the second pass so that they appear once.
void ContentBuilder::AddComponentEntry(GameObject& go, const Json& entry, File& file, const std::string& item,
                                       bool transformPass) {
    const Json* typeJson = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
    if (!typeJson || !typeJson->is_string()) {
        if (!transformPass) Error(file, item, "component without a type name");
        return;
    }
    const std::string typeName = typeJson->get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info || !info->isComponent) {
        if (!transformPass) {
            Error(file, item, info ? "\"" + typeName + "\" is not a component type" : "unknown component type \"" + typeName + "\"");
        }
        return;
    }
    const bool isTransform = DerivesFromTransform(*info);
    if (isTransform != transformPass) return;
    ReportUnknownKeys(entry, kComponentKeys, file, item, "component \"" + typeName + "\"");
    Component* component = nullptr;
    if (isTransform) {
        // The object already has a transform of this type, so it is kept and the entry's fields
        // are read into it.
        if (InfoOf(*go.transform()) == info) {
            component = go.transform();
        } else if (info->createComponent) {
            std::unique_ptr<Component> made = info->createComponent();
            auto* fresh = dynamic_cast<Transform*>(made.get());
            if (fresh) {
                // Ownership moves to the new pointer only after the cast has succeeded. If it
                // fails, made destroys the component and the null left in component leads to the
                // error below.
                made.release();
                component = go.ReplaceTransform(std::unique_ptr<Transform>(fresh));
            }
        }
    } else if (info->createComponent) {
        component = go.AddComponent(info->createComponent());
    }
    if (!component) {
        Error(file, item, "component type \"" + typeName + "\" cannot be created");
        return;
    }
    if (auto it = entry.find("enabled"); it != entry.end()) {
        if (it->is_boolean()) component->SetEnabled(it->get<bool>());
        else Error(file, item, "component \"" + typeName + "\" enabled: expected a boolean");
    }
    if (auto it = entry.find("fields"); it != entry.end()) {
        if (it->is_object()) ReadComponentFields(*component, *info, *it, file, item);
        else Error(file, item, "component \"" + typeName + "\" fields: expected an object");
    } else {
        // A component without fields is still marked, so it gets its OnAfterDeserialize like the
        // others.
        MarkDeserialized(*component);
    }
}

// Reads the fields one by one; a field that is unknown or fails is reported and the others are
// still read. References are queued through the File, which carries the names for their error
// lines.
void ContentBuilder::ReadComponentFields(Component& c, const TypeInfo& info, const Json& fields, File& file,
                                         const std::string& item) {
    void* obj = FieldAccess::PointerOf(info, &c);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        BoundField field = FieldAccess::Find(info, obj, it.key());
        if (!field.info) {
            Error(file, item, "component \"" + info.name + "\": unknown field \"" + it.key() + "\"");
            continue;
        }
        file.item = &item;
        file.typeName = &info.name;
        file.fieldName = &field.info->name;
        // A field read again (a template's value, then an override) replaces the storage
        // the earlier read's reference setters point into: only the last read's setters
        // may run.
        const FieldKey key{&c, field.info};
        // Each recorded range is half open. If a template's read queued entries 3 and 4, the
        // record is {3, 5}, and an override of that field clears both setters. The entries
        // themselves stay, because removing them would shift the indices other records hold.
        if (auto earlier = fieldReads_.find(key); earlier != fieldReads_.end()) {
            for (std::size_t i = earlier->second.first; i < earlier->second.second; ++i) {
                if (pending_[i].owner == &c && pending_[i].field == field.info) pending_[i].set = nullptr;
            }
        }
        // Set before the read so that Queue can stamp whatever the field's reader queues, and
        // reset afterwards.
        reading_ = key;
        const std::size_t mark = pending_.size();
        std::string err;
        bool ok = false;
        try {
            ok = field.info->read(field.obj, it.value(), &file, err);
        } catch (const std::exception& e) {
            // A reader that throws a standard exception counts as a failed read: ok is still false
            // and the message becomes the error text.
            err = e.what();
        }
        reading_ = FieldKey{};
        if (!ok) {
            // A value that failed may have queued references into storage it then dropped.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
            Error(file, item, "component \"" + info.name + "\" field \"" + it.key() + "\": " + err);
        }
        // Records the new range only if this read queued something. Otherwise the old record goes,
        // since its setters have been cleared and it has nothing left to cancel.
        if (pending_.size() > mark) fieldReads_[key] = {mark, pending_.size()};
        else fieldReads_.erase(key);
    }
    // These point at strings owned by others, so they must not stay set after the read.
    file.item = file.typeName = file.fieldName = nullptr;
    MarkDeserialized(c);
}

void ContentBuilder::ResolveFrom(std::size_t first) {
    // Handled entries stay in the list with an empty setter, which keeps the index ranges in
    // fieldReads_ valid until Finish clears both.
    for (std::size_t i = first; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (!p.set) continue;  // set already, or superseded by a later read of the same field
        GameObject* go = p.file->Resolve(p.path);
        if (!go) Error(*p.file, p.item, p.what + ": no object at \"" + p.path + "\"");
        // The setter is taken out before it is called, so a later pass over the same entry skips
        // it. It also runs when nothing was found, passing null after the error has been logged.
        auto set = std::move(p.set);
        p.set = nullptr;
        set(go);
    }
}

// Sets every remaining reference before the first OnAfterDeserialize, so those callbacks see
// fields that are fully linked.
void ContentBuilder::Finish() {
    ResolveFrom(0);
    pending_.clear();
    fieldReads_.clear();
    std::vector<Component*> done;
    // The list is moved into a local and the set emptied before any callback runs, so the loop
    // does not depend on members a callback might cause to change.
    done.swap(deserialized_);
    deserializedSet_.clear();
    for (Component* c : done) {
        // An exception is logged and contained per component, so one failure does not keep the
        // others from their callback.
        try {
            c->OnAfterDeserialize();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Content: OnAfterDeserialize failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Content: OnAfterDeserialize failed");
        }
    }
}

// Position, rotation and scale are applied independently. If position is bad and scale is good,
// scale is still set, the result is false and err holds the first failure only.
bool ContentBuilder::ApplyTransform(Transform& t, const Json& j, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object";
        return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& what) {
        if (ok) err = what;
        ok = false;
    };
    if (auto it = j.find("position"); it != j.end()) {
        // Reading starts from the current value, so any part the codec leaves untouched keeps what
        // it had; scale does the same.
        Vector3 p = t.localPosition();
        std::string why;
        if (FieldCodec<Vector3>::Read(p, *it, nullptr, why)) t.SetLocalPosition(p);
        else fail("position: " + why);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        const Json& r = *it;
        // Four numbers or an object with "w" mean a quaternion; anything else is read as Euler
        // angles.
        const bool quaternion = (r.is_array() && r.size() == 4) || (r.is_object() && r.contains("w"));
        std::string why;
        if (quaternion) {
            Vector4 q{0, 0, 0, 1};
            if (FieldCodec<Vector4>::Read(q, r, nullptr, why)) {
                const float len = glm::length(q);
                // Scales to unit length, so (0, 0, 0, 2) with length 2 becomes w = 1. A length
                // near zero cannot be divided by, and NaN or infinity fails the test too. The
                // quaternion constructor takes w first.
                if (len > 1e-6f && std::isfinite(len)) t.SetLocalRotation(Quaternion(q.w / len, q.x / len, q.y / len, q.z / len));
                else fail("rotation: not a rotation");
            } else {
                fail("rotation: " + why);
            }
        } else {
            // Angles start from zero and not from the current rotation, unlike position and scale.
            Vector3 e{0, 0, 0};
            if (FieldCodec<Vector3>::Read(e, r, nullptr, why)) t.SetLocalRotation(math::Euler(e));
            else fail("rotation: " + why);
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vector3 s = t.localScale();
        std::string why;
        if (FieldCodec<Vector3>::Read(s, *it, nullptr, why)) t.SetLocalScale(s);
        else fail("scale: " + why);
    }
    return ok;
}

}  // namespace engine::detail
