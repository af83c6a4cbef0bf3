#pragma once
// The player's runner: walks, refills its throw cooldown, throws a bag where the user taps
// (or along a previewed arc in the drag-aim mode), reacts to the heaven/hell choice and
// decides the level when it passes the destination.
#include <vector>

#include "engine/scene/Prefab.h"
#include "level/character/CharacterBaseController.h"

namespace engine {
class MeshRenderer;
}

class PlayerController : public CharacterBaseController {
public:
    engine::Ref<engine::MeshRenderer> HeartRenderer;
    engine::Ref<engine::Transform> DirectNode;
    engine::Ref<engine::Transform> HitBall;
    std::vector<engine::Ref<engine::Transform>> PointList;
    engine::Vector3 CurrentMousePos{0, 0, 0};  // screen pixels
    bool IsClickDown = false;
    engine::Vector3 DirNodeOriginPos{0, 0, 0};
    float CurrentCooldownTime = 0;  // seconds since the last throw
    bool CanShootBall = true;
    engine::Ref<engine::Transform> DestinationPos;
    engine::Ref<engine::Transform> ExtendEndPoint;
    engine::Ref<engine::Transform> MainCamera;
    bool IsShowParabola = false;
    engine::Ref<engine::Transform> NormalHeartChangeNode;
    engine::Ref<engine::Transform> ResultFlower;
    engine::Ref<engine::Transform> ResultRing;
    engine::Ref<engine::Transform> ResultStart;
    engine::Ref<engine::Transform> ResultManGlass;
    engine::Ref<engine::Transform> ResultWomanGlass;
    engine::Ref<engine::Transform> GirlDialogNode;
    engine::Ref<engine::Transform> BoyDialogNode;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetFailedMove() override;
    void AddBuff(std::shared_ptr<BuffBase> buff) override { CharacterBaseController::AddBuff(std::move(buff)); }
    void UpdateLogic() override;
    void OnSetStart() override { CharacterBaseController::OnSetStart(); }

    void CheckCanShoot();
    void CheckShootLogic();
    void ShootBall(const engine::Vector3& target);
    void RewardLevelShootBall(const engine::Vector3& target);
    void ShootBall_2();
    void ParabolaPointMove();
    void DoParabolaPointMove();
    void DoRefreshPointPos();
    void HideParabola();
    void ResetPoint();
    void SetPointVisible(bool visible);
    void SetBallVisible(bool visible);
    void OnChangeLevel(LevelChangeType type);
    void CheckGuideShoot();
    void RefreshPointPos();
    bool CheckCanShowParabola() const { return CanShootBall; }
    engine::Vector3 GetGirlDialogPos() const;
    engine::Vector3 GetBoyDialogPos() const;
    void SetHeartVisible(bool) {}

    // --- the finish ---
    void CheckOverGroup();
    void CheckOver();
    void MoveToTarget();
    void PlayResultTimeLine(bool isVictory);

    // The layers a tap's ray (and the arc's casts) test: "Barrier", "NoLogicBarrier",
    // "GlassWall", "GuideTarget".
    static int ShootLayerMask();

private:
    void ExtendStart();
    // Creates a thrown bag from the template for the player (velocity toward target).
    void LaunchBag(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& start,
                   const engine::Vector3& target, bool gravity);
    const std::shared_ptr<engine::Prefab>& BagPrefabByMode() const;
    bool PassedDestination() const;
};
