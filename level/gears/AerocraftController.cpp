/*
 * Flies its parent node forward along z while dropping coins, then lifts it away and destroys it.
 * A bag hit passes ShowRewardVideo a callback that sets StartFly and TargetZ, and Update reads
 * both: before the flight it calls CheckPlayerDistance each frame, during it the parent moves and
 * takes the box and the drop point along.
 */
#include "level/gears/AerocraftController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "level/LevelObjects.h"
#include "level/items/ClothController.h"

ENGINE_REGISTER_COMPONENT(AerocraftController, FlyBaseController) {
    t.Field("DragPrefab", &AerocraftController::DragPrefab)
        .Field("CoinRate", &AerocraftController::CoinRate)
        .Field("Height", &AerocraftController::Height)
        .Field("FlySpeed", &AerocraftController::FlySpeed)
        .Field("FlyDistance", &AerocraftController::FlyDistance)
        .Field("DropInterval", &AerocraftController::DropInterval);
}

void AerocraftController::Awake() {
    FlyBaseController::Awake();
    GearType = ::GearType::Reward;
    DargPoint = FindChild("DargPoint");
    if (engine::Transform* box = FindInParent("BoxNode/Box")) BoxAni = box->GetComponent<engine::Animator>();
}

void AerocraftController::Update() {
    if (!StartFly) {
        CheckPlayerDistance();
        return;
    }
    const float dt = engine::Time::deltaTime();
    ParentNode->SetPosition(ParentNode->position() + engine::Vector3(0, 0, FlySpeed * dt));
    CurrentTime += dt;
    // Left-over time is carried, so frame length does not change the coin rate: with an interval
    // of 0.5, a sum of 1.2 drops two coins and keeps 0.2. Without the test for a positive
    // interval, zero would loop forever.
    while (CurrentTime >= DropInterval && DropInterval > 0) {
        CurrentTime -= DropInterval;
        if (engine::GameObject* coin = level::SpawnAt(DragPrefab, DargPoint ? DargPoint->position() : transform()->position(), "aircraft coin")) {
            if (auto* c = coin->GetComponent<CoinController>()) c->CoinNumber = CoinRate;
        }
    }
    if (ParentNode->position().z > TargetZ) {
        StartFly = false;
        IsFlyingToNext = true;  // done: no more waypoints
        engine::GameObject* parent = ParentNode->gameObject();
        engine::tween::DOMoveY(ParentNode.get(), ParentNode->position().y + 10, 1.f)
            .SetEase(engine::tween::Ease::InCubic)
            .OnComplete([ref = engine::Ref<engine::GameObject>(parent)] {
                // The object may already be gone when the one-second climb ends.
                if (ref) engine::Object::Destroy(ref.get());
            });
    }
}

void AerocraftController::CollisionEnterFunc(const engine::Collision&) {
    ShowRewardVideo(AdsManager::ERewardVideoType::Level_Aircraft, [this] {
        if (BoxAni) BoxAni->SetTrigger("Open");
        if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
        StartFly = true;
        TargetZ = ParentNode->position().z + FlyDistance;
    });
}
