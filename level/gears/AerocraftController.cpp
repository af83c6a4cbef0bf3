#include "level/gears/AerocraftController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/Common.h"
#include "level/LevelObjects.h"
#include "level/LevelWindows.h"
#include "level/items/ClothController.h"
#include "services/ads/RewardAdsManager.h"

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
                if (ref) engine::Object::Destroy(ref.get());
            });
    }
}

void AerocraftController::CollisionEnterFunc(const engine::Collision&) {
    engine::Time::SetTimeScale(0);
    engine::Ref<AerocraftController> self(this);
    RewardAdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Level_Aircraft,
        [self](bool granted) {
            engine::Time::SetTimeScale(1);
            if (!granted) {
                LevelWindows::ShowToast(Common::GetString("ui_error_3"));
                return;
            }
            if (!self) return;
            if (self->BoxAni) self->BoxAni->SetTrigger("Open");
            if (auto* own = self->GetComponent<engine::Collider>()) own->SetEnabled(false);
            self->StartFly = true;
            self->TargetZ = self->ParentNode->position().z + self->FlyDistance;
        },
        [] { engine::Time::SetTimeScale(1); });
}
