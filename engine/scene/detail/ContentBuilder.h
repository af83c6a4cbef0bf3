#pragma once
// Builds object trees from content JSON (the form Content.h describes). One builder serves
// one outermost build: nested templates add their own files to it, and every object
// reference waits until Finish, when all objects of the build exist. The caller keeps an
// InstantiationScope open from before the first build call until after Finish, so Awake
// sees every field and reference set.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/FieldCodecRefs.h"

namespace engine {
class Component;
class GameObject;
class Transform;
struct TypeInfo;
}  // namespace engine

namespace engine::detail {

class ContentBuilder {
public:
    ContentBuilder();
    ~ContentBuilder();
    ContentBuilder(const ContentBuilder&) = delete;
    ContentBuilder& operator=(const ContentBuilder&) = delete;

    // A template object; its references are paths from its root ("" is the root).
    GameObject* BuildTemplate(const Json& object, const std::string& source, Transform* parent);
    // A scene file's objects, at the root of the target scene; references start with the
    // name of one of the file's root objects ("Root/Child").
    void BuildScene(const Json& objects, const std::string& source);
    // A copy of a live object written by ContentWriter. References into the original's tree
    // (paths under originalPath) point into the copy; others keep their live targets.
    GameObject* BuildClone(const Json& object, const std::string& source, const std::string& originalPath,
                           Transform* parent);

    // Sets every pending reference (null after one error line when it does not resolve),
    // then calls OnAfterDeserialize on each component that got fields, in build order.
    void Finish();

    // Applies a "transform" block (position, rotation as Euler degrees or a quaternion,
    // scale) to local values; false with the first failure in err (the rest still apply).
    static bool ApplyTransform(Transform& t, const Json& j, std::string& err);

private:
    class File;
    // The field being read: a component and one of its registered fields.
    struct FieldKey {
        const Component* owner = nullptr;
        const void* field = nullptr;  // the field's FieldInfo
        bool operator<(const FieldKey& o) const { return owner != o.owner ? owner < o.owner : field < o.field; }
    };
    struct Pending {
        File* file;
        std::string path;
        std::function<void(GameObject*)> set;  // null once a later read of the field replaced it
        std::string item;
        std::string what;
        const Component* owner = nullptr;
        const void* field = nullptr;
    };

    File& AddFile(const std::string& source);
    GameObject* BuildObject(const Json& entry, File& file, Transform* parent, const std::string& parentItem, int index);
    GameObject* BuildTemplateEntry(const Json& entry, File& file, Transform* parent, const std::string& item);
    void ApplyEntryTransform(GameObject& go, const Json& entry, File& file, const std::string& item);
    void AddChildren(GameObject& go, const Json& entry, File& file, const std::string& item);
    // Objects nest at most this deep (templates included); deeper children are left out
    // with one error, since building recurses once per level.
    static constexpr int kMaxNesting = 256;
    int nesting_ = 0;
    bool nestingReported_ = false;
    template <std::size_t N>
    void ReportUnknownKeys(const Json& entry, const char* const (&keys)[N], File& file, const std::string& item,
                           const std::string& what);
    void AddComponents(GameObject& go, const Json& list, File& file, const std::string& item);
    void AddComponentEntry(GameObject& go, const Json& entry, File& file, const std::string& item, bool transformPass);
    void ApplyOverrides(GameObject& go, const Json& overrides, File& file, const std::string& item);
    void ApplyCommon(GameObject& go, const Json& entry, File& file, const std::string& item);
    void ReadComponentFields(Component& c, const TypeInfo& info, const Json& fields, File& file, const std::string& item);
    void Error(const File& file, const std::string& item, const std::string& what) const;
    void Queue(Pending pending);
    // Runs the reference setters queued from index first on that have not run.
    void ResolveFrom(std::size_t first);
    void MarkDeserialized(Component& c);

    friend class File;
    std::vector<std::unique_ptr<File>> files_;
    std::vector<Pending> pending_;
    FieldKey reading_;
    // Where in pending_ the last read of each field put its setters.
    std::map<FieldKey, std::pair<std::size_t, std::size_t>> fieldReads_;
    std::vector<Component*> deserialized_;  // build order, for OnAfterDeserialize
    std::unordered_set<Component*> deserializedSet_;
    std::vector<std::string> templateStack_;  // template paths being built, to refuse cycles
};

}  // namespace engine::detail
