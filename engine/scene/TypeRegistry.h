#pragma once
// One registration per type: its name, factory, serialised fields and named methods.
// The same table serves scene and template loading, the JSON overwrite utility, the JSON
// object mapper, delayed calls by name and messages by name.
//
// In the type's .cpp:
//   ENGINE_REGISTER_COMPONENT(Door, engine::Component) {
//       t.Field("openSpeed", &Door::openSpeed)
//        .Method("Open", &Door::Open);
//   }
//   ENGINE_REGISTER_RECORD(SkinInfo) { t.Field("id", &SkinInfo::id); }
// Defaults stay in the class's in-class initialisers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class Component;
class Object;
class LoadContext;

struct FieldInfo {
    std::string name;
    // Sets the member from JSON; false with a reason in error when the value does not fit.
    std::function<bool(void* obj, const Json& value, LoadContext* ctx, std::string& error)> read;
    std::function<Json(const void* obj)> write;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component& target, const std::string& arg)> call;
    // Registered with Message: a method the platform side may reach by name. Methods
    // registered with Method serve delayed calls and the engine's own messages only.
    bool message = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;  // components only
    // A field's accessors expect a pointer to the type that declared it. These turn a
    // Component* of this type, or a pointer to this type, into the pointer its own fields
    // and its base's fields expect (they differ when Component is not the first base).
    void* (*fromComponent)(Component*) = nullptr;  // components only
    void* (*toBase)(void*) = nullptr;              // components only
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const TypeInfo* base() const;
    // Searches this type, then its bases.
    const MethodInfo* FindMethod(std::string_view name) const;
    const FieldInfo* FindField(std::string_view name) const;
    bool IsA(const TypeInfo* other) const;
};

class TypeRegistry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine

#include "engine/scene/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](void* obj, const Json& value, LoadContext* ctx, std::string& error) {
            return FieldCodec<F>::Read(static_cast<T*>(obj)->*member, value, ctx, error);
        };
        f.write = [member](const void* obj) { return FieldCodec<F>::Write(static_cast<const T*>(obj)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class Fn>
    TypeBuilder& Method(const char* name, Fn fn) {
        return AddMethod(name, fn, false);
    }
    // A method the platform side may reach by name, as well as everything Method serves.
    template <class Fn>
    TypeBuilder& Message(const char* name, Fn fn) {
        return AddMethod(name, fn, true);
    }

private:
    template <class C>
    TypeBuilder& AddMethod(const char* name, void (C::*fn)(), bool message) {
        info_.methods.push_back({name, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }, message});
        return *this;
    }
    template <class C>
    TypeBuilder& AddMethod(const char* name, void (C::*fn)(const std::string&), bool message) {
        info_.methods.push_back({name, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }, message});
        return *this;
    }
    template <class C>
    TypeBuilder& AddMethod(const char* name, void (C::*fn)(std::string), bool message) {
        info_.methods.push_back({name, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }, message});
        return *this;
    }

    TypeInfo& info_;
};

namespace detail {
template <class T, class Base>
bool RegisterComponentType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.baseType = typeid(Base);
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.createComponent = [] { return std::unique_ptr<Component>(T::template Make<T>().release()); };
    }
    info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    TypeInfo& stored = TypeRegistry::Add(std::move(info));
    TypeBuilder<T> b(stored);
    if (reflect) reflect(b);
    return true;
}
template <class T>
bool RegisterRecordType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    TypeInfo& stored = TypeRegistry::Add(std::move(info));
    TypeBuilder<T> b(stored);
    if (reflect) reflect(b);
    return true;
}
}  // namespace detail

}  // namespace engine

#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)

// Registers a component type under its class name (namespaces dropped by the caller's
// choice of NAME in ENGINE_REGISTER_COMPONENT_AS).
#define ENGINE_REGISTER_COMPONENT_AS(Type, Base, Name)                                                     \
    static void ENGINE_DETAIL_CAT(engineReflect_, __LINE__)(::engine::TypeBuilder<Type> & t);               \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engineRegistered_, __LINE__) =                     \
        ::engine::detail::RegisterComponentType<Type, Base>(Name, &ENGINE_DETAIL_CAT(engineReflect_, __LINE__)); \
    static void ENGINE_DETAIL_CAT(engineReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
#define ENGINE_REGISTER_COMPONENT(Type, Base) ENGINE_REGISTER_COMPONENT_AS(Type, Base, #Type)

#define ENGINE_REGISTER_RECORD_AS(Type, Name)                                                               \
    static void ENGINE_DETAIL_CAT(engineReflect_, __LINE__)(::engine::TypeBuilder<Type> & t);               \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engineRegistered_, __LINE__) =                     \
        ::engine::detail::RegisterRecordType<Type>(Name, &ENGINE_DETAIL_CAT(engineReflect_, __LINE__));     \
    static void ENGINE_DETAIL_CAT(engineReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
#define ENGINE_REGISTER_RECORD(Type) ENGINE_REGISTER_RECORD_AS(Type, #Type)
