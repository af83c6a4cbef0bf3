/*
 * Throws bags and cleans them up. Launch creates the object, makes sure it has a controller and a
 * body, and sets its velocity, spin and gravity; physics then moves it. Update only decides when
 * the bag is destroyed.
 */
#include "level/character/BagController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"

ENGINE_REGISTER_COMPONENT(BagController, engine::Component) {
    t.Field("BallBody", &BagController::BallBody)
        .Field("RemoveTime", &BagController::RemoveTime)
        .Field("OwnerType", &BagController::OwnerType);
}

void BagController::Awake() {
    BallBody = GetComponent<engine::Rigidbody>();
    // Looked up once by name; without a Player object the distance check is skipped.
    if (engine::GameObject* player = engine::GameObject::Find("Player")) PlayerNode = player->transform();
}

void BagController::Update() {
    CurrentTime += engine::Time::deltaTime();
    if (CurrentTime < RemoveTime) return;
    const engine::Vector3 p = transform()->position();
    const float speedSq = BallBody ? glm::dot(BallBody->velocity(), BallBody->velocity()) : 0.f;
    // The speed is squared, so 0.01 means 0.1 units per second. A bag without a body counts as
    // resting and goes once RemoveTime has passed.
    if (speedSq <= 0.01f || p.y <= -30.f) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (PlayerNode && glm::distance(p, PlayerNode->position()) >= ConstantDefine::RemoveHeartDistance)
        engine::Object::Destroy(gameObject());
}

void BagController::SetHaveCollision(bool value) {
    HaveCollision = value;
    // Passing false clears the flag but leaves gravity as it is.
    if (value && BallBody) BallBody->useGravity = true;
}

BagController* BagController::Launch(const std::shared_ptr<engine::Prefab>& prefab, ::ControllerType owner,
                                     const engine::Vector3& start, const engine::Vector3& target, float speed, bool gravity) {
    if (!prefab) {
        engine::Debug::LogWarning("BagController: missing bag template");
        return nullptr;
    }
    engine::GameObject* obj = engine::Content::Instantiate(*prefab, start, engine::Quaternion(1, 0, 0, 0));
    if (!obj) return nullptr;
    auto* bag = obj->GetComponent<BagController>();
    if (!bag) bag = obj->AddComponent<BagController>();
    bag->SetOwnerType(owner);
    // Prefers the body already stored on the controller, then one on the object, and adds one as a
    // last resort, so the calls below have a body.
    auto* body = bag->BallBody ? bag->BallBody.get() : obj->GetComponent<engine::Rigidbody>();
    if (!body) {
        body = obj->AddComponent<engine::Rigidbody>();
        bag->BallBody = body;
    }
    const engine::Vector3 d = target - start;
    const float len = glm::length(d);
    // Scales the direction to the wanted speed: an offset of (3, 0, 4) at speed 10 gives (6, 0,
    // 8). When start and target coincide there is no direction, and the bag flies along z instead
    // of dividing by zero.
    body->SetVelocity(len > 1e-6f ? d / len * speed : engine::Vector3(0, 0, speed));
    const float r = engine::Random::Range(2.f, 5.f);
    body->SetAngularVelocity(engine::Vector3(r, r, r));
    body->useGravity = gravity;
    return bag;
}
