#include "engine/ui/PhysicsRaycaster.h"

namespace engine {

void PhysicsRaycaster::Reflect(TypeBuilder<PhysicsRaycaster>& t) { t.Field("eventMask", &PhysicsRaycaster::eventMask_); }

ENGINE_REGISTER_COMPONENT(PhysicsRaycaster, Component) { PhysicsRaycaster::Reflect(t); }

}  // namespace engine
