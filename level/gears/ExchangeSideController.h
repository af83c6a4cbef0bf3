/*
 * Declares a gear that derives straight from GearBaseController, so it carries its own marks,
 * rotation targets and turning speed instead of taking them from the toggle and swing gears.
 * CreateTryOnClothes and CreateTryOnPets are the public ways to fill the hands, and each item kind
 * has a private builder that takes one hand and one id.
 */
#pragma once
#include <memory>

#include "engine/scene/Prefab.h"
#include "level/gears/BaseController.h"

// A gear holding two items (try-on clothes or pets when it offers them) that swaps them
// between its hands on a hit.
class ExchangeSideController : public GearBaseController {
public:
    // Held by shared_ptr, so both templates stay alive at least as long as this gear, while the
    // scene nodes below are engine Ref handles.
    std::shared_ptr<engine::Prefab> GoodObjPrefab;
    std::shared_ptr<engine::Prefab> BadObjPrefab;
    bool IsShowEffect = false;
    bool IsTryOnSkin = false;
    bool IsTryOnPet = false;
    engine::Ref<engine::GameObject> GreenNode;
    engine::Ref<engine::GameObject> RedNode;
    engine::Ref<engine::Transform> LeftHand;
    engine::Ref<engine::Transform> RightHand;
    engine::Ref<engine::Transform> RotNode;
    engine::Ref<engine::Transform> TempNode;
    engine::Quaternion LeftTargetRot;
    engine::Quaternion RightTargetRot;
    float RotSpeed = 7;
    bool IsRot = false;

    ExchangeSideController();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void CollisionEnterFunc(const engine::Collision& collision) override;
    void ChangeState();
    void ChangeMark();
    void CreateTryOnClothes();
    void CreateTryOnPets();

private:
    void SetAside();
    void Recover();
    void ClearHands();
    void CreateClothItem(engine::Transform* hand, int clothId);
    void CreatePetItem(engine::Transform* hand, int petId);
    void FinishItem(engine::GameObject* item, engine::Transform* hand);
};
