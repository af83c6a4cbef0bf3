#pragma once
// The process-wide message bus: listener objects register callbacks under a message name,
// and a send reaches only the callbacks whose argument types are exactly the sent ones.
//
// Sends normalise their arguments the way boxed arguments travel everywhere in the game
// (engine::Args::Normalize): a double is sent as float and a C string as std::string, so
// SendEvent(name, 1.0) reaches a GllobalDelegate<float> and SendEvent(name, "x") a
// GllobalDelegate<std::string>. Listeners therefore declare float and std::string, never
// double or const char*; registering those is a compile error.
//
// Listeners are engine objects held weakly: a listener destroyed without unregistering is
// skipped and dropped at the next delivery. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Args.h"
#include "engine/scene/Object.h"

template <class... T>
using GllobalDelegate = std::function<void(T...)>;

namespace eventbus_detail {

template <class... T>
struct Signature {};

template <class A>
using Sent = decltype(engine::Args::Normalize(std::declval<A>()));

template <class T>
inline constexpr bool IsListenable =
    std::is_same_v<std::decay_t<T>, Sent<std::decay_t<T>>> &&
    !(std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>);

template <class F>
struct CallableArgs : CallableArgs<decltype(&std::decay_t<F>::operator())> {};
template <class C, class... A>
struct CallableArgs<void (C::*)(A...) const> {
    using Delegate = GllobalDelegate<A...>;
};
template <class C, class... A>
struct CallableArgs<void (C::*)(A...)> {
    using Delegate = GllobalDelegate<A...>;
};

template <class F>
inline constexpr bool IsStdFunction = false;
template <class... A>
inline constexpr bool IsStdFunction<std::function<void(A...)>> = true;

}  // namespace eventbus_detail

class EventListenerManager {
public:
    template <class... T>
    static void RegisterEventListener(engine::Object* target, const std::string& msgName, GllobalDelegate<T...> func) {
        static_assert(sizeof...(T) <= 4, "bus messages carry at most four arguments");
        static_assert((eventbus_detail::IsListenable<T> && ...),
                      "declare float for decimals, std::string for texts, and no mutable references");
        if (!func) return;
        auto callback = std::make_shared<Callback>(Callback{
            typeid(eventbus_detail::Signature<std::decay_t<T>...>),
            [f = std::move(func)](const void* const* args) { Call<T...>(f, args, std::index_sequence_for<T...>{}); }});
        AddEventListener(target, msgName, std::move(callback));
    }

    // A lambda or other callable: its argument types are the explicit template arguments,
    // or else its call operator's.
    template <class... T, class F, class = std::enable_if_t<!eventbus_detail::IsStdFunction<std::decay_t<F>>>>
    static void RegisterEventListener(engine::Object* target, const std::string& msgName, F&& func) {
        if constexpr (sizeof...(T) > 0) {
            RegisterEventListener<T...>(target, msgName, GllobalDelegate<T...>(std::forward<F>(func)));
        } else {
            using Delegate = typename eventbus_detail::CallableArgs<F>::Delegate;
            RegisterEventListener(target, msgName, Delegate(std::forward<F>(func)));
        }
    }

    // Removes every callback the target registered under the name; no effect when absent.
    static void UnregisterEventListener(engine::Object* target, const std::string& msgName);

    template <class... A>
    static void SendEvent(const std::string& msgName, A&&... args) {
        static_assert(sizeof...(A) <= 4, "bus messages carry at most four arguments");
        std::tuple<eventbus_detail::Sent<A>...> values(engine::Args::Normalize(std::forward<A>(args))...);
        std::apply(
            [&msgName](const auto&... v) {
                const void* pointers[sizeof...(A) + 1] = {static_cast<const void*>(&v)..., nullptr};
                Deliver(msgName, typeid(eventbus_detail::Signature<eventbus_detail::Sent<A>...>), pointers);
            },
            values);
    }

    // Listener objects present under the name (destroyed ones included until the next
    // delivery drops them).
    static std::size_t ListenerCount(const std::string& msgName);
    static bool HasMessage(const std::string& msgName);

private:
    struct Callback {
        std::type_index signature;
        std::function<void(const void* const* args)> invoke;
    };
    using CallbackList = std::vector<std::shared_ptr<const Callback>>;
    struct ListenerEntry {
        engine::Ref<engine::Object> listener;  // reads null once the listener is destroyed
        std::shared_ptr<CallbackList> callbacks;
    };
    // Listeners in the order they were first added under the name.
    using ListenerTable = std::vector<ListenerEntry>;

    template <class... T, std::size_t... I>
    static void Call(const GllobalDelegate<T...>& f, const void* const* args, std::index_sequence<I...>) {
        f(*static_cast<const std::decay_t<T>*>(args[I])...);
    }

    static void AddEventListener(engine::Object* target, const std::string& msgName, std::shared_ptr<const Callback> callback);
    static void Deliver(const std::string& msgName, std::type_index signature, const void* const* args);
    static void DropDead(ListenerTable& table);

    static inline std::unordered_map<std::string, ListenerTable> _EventList;
};
