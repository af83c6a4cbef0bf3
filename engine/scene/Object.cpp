/*
 * Gives objects an instance number and a shared life block, and takes requests to destroy them.
 * The constructor points the block at the object and the destructor nulls it, which is how a Ref
 * learns of the end. Destroy only marks and queues in the world state, while DestroyImmediate goes
 * straight to WorldOps.
 */
#include "engine/scene/Object.h"

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/detail/WorldState.h"

namespace engine {

namespace {
int gLastInstanceId = 0;
}

Object::Object() : life_(std::make_shared<detail::Life>()), instanceId_(++gLastInstanceId) { life_->ptr = this; }

Object::~Object() { life_->ptr = nullptr; }

void Object::Destroy(Object* obj) {
    if (!obj || obj->destroying_) return;
    // Destroying a transform destroys its object (asked only of what is not an object).
    if (typeid(*obj) != typeid(GameObject)) {
        if (auto* t = dynamic_cast<Transform*>(obj)) {
            Destroy(t->gameObject());
            return;
        }
    }
    // Marked before queueing, so a repeated request returns early and the object is queued once.
    obj->destroying_ = true;
    World::State().pendingDestroy.emplace_back(obj);
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    // Held as a Ref, which reads null if the object goes before its time comes.
    World::State().delayedDestroy.push_back({Ref<Object>(obj), Time::time() + delaySeconds});
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    detail::WorldOps::DestroyNow(obj);
}

}  // namespace engine
