/*
 * Finds the scene's main light, null when none is active and enabled, and registers the component
 * with its colour and intensity.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

Light* Light::main() {
    for (Light* l : GameObject::FindObjectsOfType<Light>()) {
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

ENGINE_REGISTER_COMPONENT_AS(Light, Component, "Light") {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace engine
