#pragma once
// The rival's runner: walks beside the player, wears a random outfit (and from level 7 a
// random pet) and throws at the course's gears under its state machine.
#include <memory>
#include <optional>
#include <vector>

#include "level/character/CharacterBaseController.h"
#include "level/npc/StateMachine.h"

class NpcController : public CharacterBaseController {
public:
    std::unique_ptr<StateMachine> Machine;
    int CurrentShootCount = 0;  // position in HitRateList
    engine::Ref<engine::Transform> ShootOrigin;
    engine::Ref<engine::Transform> RandomDirNode;
    // Per ordinary throw: 1 thrown straight (a hit), 0 with gravity and a sideways error.
    std::vector<int> HitRateList{1, 1, 1, 0};

    void Awake() override;
    void Start() override;
    void SetFailedMove() override;
    void UpdateLogic() override;

    void RandomNpcSkin();
    void RandomNpcPet();
    void ShootBall(const engine::Vector3& target, bool forceGravity);
    void RewardLevelShootBall(const engine::Vector3& target);
    engine::Vector3 GetRandomDirPos() const;
    void MoveToTarget();
    void MoveToTarget_AB();
    void UpdateMachine();
    void RandomGirlSkin() {}

    // The target scan: the world position of the gear worth a throw, or none.
    std::optional<engine::Vector3> FindTarget() const;

private:
    // Applies the hit-rate cycle to an ordinary throw: gravity, and the aim moved sideways.
    bool NextThrowUsesGravity(engine::Vector3& target);
    void WalkTo(const char* placeName, float duration, bool failTrigger);
};
