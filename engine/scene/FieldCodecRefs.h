#pragma once
// Codecs for registered records (nested JSON objects), references to objects in the same
// content file (by path) and references to packaged assets (by resource path).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Json.h"
// Declares the primary FieldCodec (with its default argument) before the definition below.
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Resources.h"

namespace engine {

// What a content load offers the codecs while it builds objects.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs set once every object of the file exists, with the object at the path (relative
    // to the file's root object; "" is the root), or null after one logged error.
    virtual void ResolveObject(const std::string& path, std::function<void(GameObject*)> set) = 0;
    // The file being loaded, for error lines.
    virtual const std::string& Source() const = 0;
};

namespace detail {
bool ReadRecord(void* obj, std::type_index type, const Json& j, LoadContext* ctx, std::string& err);
Json WriteRecord(const void* obj, std::type_index type);
}  // namespace detail

// Any other class type is a registered record.
template <class F, class Enable>
struct FieldCodec {
    static bool Read(F& out, const Json& j, LoadContext* ctx, std::string& err) {
        return detail::ReadRecord(&out, typeid(F), j, ctx, err);
    }
    static Json Write(const F& v) { return detail::WriteRecord(&v, typeid(F)); }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& j, LoadContext* ctx, std::string& err) {
        if (j.is_null()) { out.reset(); return true; }
        if (!j.is_string()) { err = "expected an object path"; return false; }
        if (!ctx) { err = "object references need a content file"; return false; }
        Ref<T>* target = &out;
        ctx->ResolveObject(j.get<std::string>(), [target](GameObject* go) {
            if (!go) { target->reset(); return; }
            if constexpr (std::is_same_v<T, GameObject>) *target = Ref<T>(go);
            else if constexpr (std::is_same_v<T, Transform>) *target = Ref<T>(go->transform());
            else *target = Ref<T>(go->GetComponent<T>());
        });
        return true;
    }
    static Json Write(const Ref<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return p->transform()->GetPath();
        else return p->transform()->GetPath();
    }
};

// Assets are shared and loaded through Resources by path.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool Read(std::shared_ptr<T>& out, const Json& j, LoadContext*, std::string& err) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) { out.reset(); return true; }
        if (!j.is_string()) { err = "expected an asset path"; return false; }
        out = Resources::Load<T>(j.get<std::string>());
        if (!out) {
            // Kinds that are drawn stand in a visible placeholder for what is missing.
            if constexpr (requires { T::MissingPlaceholder(); }) out = T::MissingPlaceholder();
            err = "asset not found: " + j.get<std::string>();
            return false;
        }
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return Resources::PathOf(v.get());
    }
};

}  // namespace engine
