#pragma once
// An array of boxed values in fixed positions, as windows and bus messages pass them.
#include <any>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

void LogArgsMismatch(std::size_t index, const char* wanted, bool missing);

class Args {
public:
    Args() = default;
    template <class... T>
    static Args Of(T&&... values) {
        Args a;
        (a.items_.emplace_back(Normalize(std::forward<T>(values))), ...);
        return a;
    }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::any& operator[](std::size_t i) const { return items_.at(i); }
    void Push(std::any value) { items_.push_back(std::move(value)); }

    template <class T>
    bool Is(std::size_t i) const {
        return i < items_.size() && items_[i].type() == typeid(T);
    }

    // The value at position i, or fallback with a logged error when it is missing or of
    // another type.
    template <class T>
    T Get(std::size_t i, T fallback = T{}) const {
        if (i >= items_.size()) {
            LogArgsMismatch(i, typeid(T).name(), true);
            return fallback;
        }
        if (const T* v = std::any_cast<T>(&items_[i])) return *v;
        LogArgsMismatch(i, typeid(T).name(), false);
        return fallback;
    }

    // Literals travel as the types listeners declare: double as float, C strings as text.
    template <class T>
    static auto Normalize(T&& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, double>) return static_cast<float>(v);
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) return std::string(v);
        else return D(std::forward<T>(v));
    }

private:
    std::vector<std::any> items_;
};

}  // namespace engine
