#pragma once
// The world owns every object. Game code does not use it directly; content loading,
// the frame loop and tests do.
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
namespace detail {
struct WorldState;
}

// While a scope is open, components added to objects do not wake: their Awake and OnEnable
// run when the outermost scope closes, in the order they were added. Content loading opens
// one around building a template or scene, so every object and field exists (and every
// reference is resolved) before the first Awake.
class InstantiationScope {
public:
    InstantiationScope();
    ~InstantiationScope();
    InstantiationScope(const InstantiationScope&) = delete;
    InstantiationScope& operator=(const InstantiationScope&) = delete;
};

class World {
public:
    static std::size_t ObjectCount();
    static std::size_t ComponentCount();
    // Active scene or, while a scene load runs, the scene being loaded.
    static Scene& TargetScene();
    // Objects, component lists, scenes and queues (detail/WorldState.h); for the engine's
    // own implementation.
    static detail::WorldState& State();
};

}  // namespace engine
