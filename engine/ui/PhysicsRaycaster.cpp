/*
 * Keeps a registry of enabled raycasters, filled by OnEnable and emptied by OnDisable or the
 * destructor; allEnabled returns a copy of the list.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <map>

namespace engine {

namespace {
// Keyed by instance id: creation order.
std::map<int, PhysicsRaycaster*>& Live() {
    // Allocated once and not freed, so a raycaster destroyed during program exit can still erase
    // itself.
    static auto* live = new std::map<int, PhysicsRaycaster*>();
    return *live;
}
}  // namespace

PhysicsRaycaster::~PhysicsRaycaster() { Live().erase(GetInstanceID()); }
void PhysicsRaycaster::OnEnable() { Live()[GetInstanceID()] = this; }
void PhysicsRaycaster::OnDisable() { Live().erase(GetInstanceID()); }

std::vector<PhysicsRaycaster*> PhysicsRaycaster::allEnabled() {
    std::vector<PhysicsRaycaster*> out;
    for (const auto& [id, r] : Live()) out.push_back(r);
    return out;
}

void PhysicsRaycaster::Reflect(TypeBuilder<PhysicsRaycaster>& t) { t.Field("eventMask", &PhysicsRaycaster::eventMask_); }

ENGINE_REGISTER_COMPONENT(PhysicsRaycaster, Component) { PhysicsRaycaster::Reflect(t); }

}  // namespace engine
