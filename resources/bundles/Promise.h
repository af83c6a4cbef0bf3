#pragma once
// A value that arrives later, or an error: settled once, by Resolve or Reject. Handlers
// chained with Then run at once when it is already settled, else when it settles, in the
// order they were added. Main thread.
//
//   manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/ui/icon.png")
//       ->Then([](const auto& texture) { Show(texture); },
//              [](const std::exception& e) { engine::Debug::LogError(e.what()); });
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

template <class T>
class Promise : public std::enable_shared_from_this<Promise<T>> {
public:
    using Ptr = std::shared_ptr<Promise<T>>;
    using OnResolved = std::function<void(const T&)>;
    using OnRejected = std::function<void(const std::exception&)>;

    static Ptr Create() { return Ptr(new Promise<T>()); }

    // Settling a settled promise again changes nothing.
    void Resolve(T value) {
        if (!IsPending()) return;
        value_ = std::move(value);
        Settle();
    }
    void Reject(const std::exception& error) {
        if (!IsPending()) return;
        error_ = std::runtime_error(error.what());
        Settle();
    }

    // Either handler may be empty. Returns this promise.
    Ptr Then(OnResolved onResolved, OnRejected onRejected = nullptr) {
        handlers_.push_back({std::move(onResolved), std::move(onRejected)});
        if (!IsPending()) Settle();
        return this->shared_from_this();
    }
    // Settles this promise with the other's outcome.
    void Follow(const Ptr& other) {
        Ptr self = this->shared_from_this();
        other->Then([self](const T& v) { self->Resolve(v); }, [self](const std::exception& e) { self->Reject(e); });
    }

    bool IsPending() const { return !value_ && !error_; }
    bool IsResolved() const { return value_.has_value(); }
    bool IsRejected() const { return error_.has_value(); }
    const std::optional<T>& value() const { return value_; }
    const std::optional<std::runtime_error>& error() const { return error_; }

private:
    Promise() = default;

    struct Handlers {
        OnResolved onResolved;
        OnRejected onRejected;
    };

    // Runs the waiting handlers; one that throws is logged and does not stop the others.
    void Settle() {
        Ptr keep = this->shared_from_this();
        std::vector<Handlers> run;
        run.swap(handlers_);
        for (auto& h : run) {
            try {
                if (value_ && h.onResolved) h.onResolved(*value_);
                if (error_ && h.onRejected) h.onRejected(*error_);
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("Promise: a handler failed: ") + e.what());
            }
        }
    }

    std::optional<T> value_;
    std::optional<std::runtime_error> error_;
    std::vector<Handlers> handlers_;
};
