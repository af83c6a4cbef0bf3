#pragma once
// Base of everything that lives in the world, and Ref<T>, the weak handle game code keeps
// across frames. A Ref reads null once its object has been destroyed (at the end of the
// frame that asked for it); until then the object works as before.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct WorldOps;
// Shared between an object and every Ref to it; cleared when the object's memory goes.
struct Life {
    Object* ptr = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A component's name is its object's (renaming either renames the object).
    virtual const std::string& name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    int GetInstanceID() const { return instanceId_; }
    // True between a Destroy request and the end of that frame.
    bool IsDestroying() const { return destroying_; }

    const std::shared_ptr<detail::Life>& life() const { return life_; }

    // Deferred destroy of an object or component (or the whole object of a Transform).
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delaySeconds);
    // Destroy at once; for tools and tests, not for callbacks that are still running.
    static void DestroyImmediate(Object* obj);

protected:
    friend struct detail::WorldOps;
    void MarkDestroying() { destroying_ = true; }
    std::string name_;

private:
    std::shared_ptr<detail::Life> life_;
    int instanceId_;
    bool destroying_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : life_(obj ? obj->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : life_(other.lifeBlock()) {
        // Upcast only: the stored pointer is the Object*, so the cast below stays valid.
    }

    T* get() const {
        if (!life_ || !life_->ptr) return nullptr;
        return static_cast<T*>(life_->ptr);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == nullptr ? o.get() == nullptr : life_ == o.lifeBlock(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { life_.reset(); }

    const std::shared_ptr<detail::Life>& lifeBlock() const { return life_; }

    // Downcast with a runtime check; null when the object is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
