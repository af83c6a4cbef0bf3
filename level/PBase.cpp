/*
 * Holds small helpers for scene objects: one stops sound effects on request, one destroys its
 * object after a set time, and one just exposes a node field.
 */
#include "level/PBase.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "native/sound/YHSound2D.h"

ENGINE_REGISTER_COMPONENT(PBase, engine::Component) {}
ENGINE_REGISTER_COMPONENT(ParticleAutoRemove, engine::Component) {
    t.Field("RemoveTime", &ParticleAutoRemove::RemoveTime).Field("CurrentTime", &ParticleAutoRemove::CurrentTime);
}
ENGINE_REGISTER_COMPONENT(AdjustPointController, engine::Component) {
    t.Field("AdjustPointNode", &AdjustPointController::AdjustPointNode);
}

void PBase::SuperDestroy() { YHSound2D::StopAllEffect(false); }

void ParticleAutoRemove::Update() {
    CurrentTime += engine::Time::deltaTime();
    // A RemoveTime of 0 removes the object on its first Update.
    if (CurrentTime >= RemoveTime) engine::Object::Destroy(gameObject());
}
