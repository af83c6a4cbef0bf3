#pragma once
// A thrown bag; it removes itself once it comes to rest, falls away or flies too far from
// the player's runner.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "level/GameLogic.h"

namespace engine {
class Rigidbody;
}

class BagController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> BallBody;
    bool HaveCollision = false;  // it already hit a gear
    float RemoveTime = 1;  // seconds before the removal checks start
    float CurrentTime = 0;
    ::ControllerType OwnerType = ::ControllerType::Player;
    engine::Ref<engine::Transform> PlayerNode;

    void Awake() override;
    void Update() override;

    bool GetHaveCollision() const { return HaveCollision; }
    // true also switches the bag's gravity on.
    void SetHaveCollision(bool value);
    ::ControllerType GetOwnerType() const { return OwnerType; }
    void SetOwnerType(::ControllerType type) { OwnerType = type; }
    void SetMovePath(const std::vector<engine::Vector3>&) {}

    // Creates a bag from a template at start, flying toward target at speed, spinning;
    // null (after one logged line) when the template is missing.
    static BagController* Launch(const std::shared_ptr<engine::Prefab>& prefab, ::ControllerType owner,
                                 const engine::Vector3& start, const engine::Vector3& target, float speed,
                                 bool gravity);
};
