/*
 * Flies a reward gear's parent from waypoint to waypoint and freezes the game around a rewarded
 * video. IsFlyingToNext allows one flight at a time: CheckPlayerDistance sets it and the end of
 * the tween clears it.
 */
#include "level/gears/FlyBaseController.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/Common.h"
#include "gamedata/ConstantDefine.h"
#include "level/LevelWindows.h"
#include "services/ads/RewardAdsManager.h"

ENGINE_REGISTER_COMPONENT(FlyBaseController, BaseController) {
    t.Field("Points", &FlyBaseController::Points).Field("CurrentPointIndex", &FlyBaseController::CurrentPointIndex);
}

void FlyBaseController::Awake() {
    BaseController::Awake();
    if (engine::GameObject* player = engine::GameObject::Find("Player")) Player = player->transform();
    // Flying gears never take part in play: the gear leaves at the end of its first frame.
    engine::Object::Destroy(ParentNode->gameObject());
}

// A flight starts once the player is less than FlyDistanceZ behind the gear. If that distance were
// 20, a gear at z 100 would leave when the player passes z 80.
void FlyBaseController::CheckPlayerDistance() {
    if (IsFlyingToNext || CurrentPointIndex >= static_cast<int>(Points.size()) || !Player) return;
    if (Player->position().z <= transform()->position().z - ConstantDefine::FlyDistanceZ) return;
    engine::Transform* point = Points[CurrentPointIndex].get();
    // Counted before the null test, so an empty waypoint is skipped and the next call tries the
    // one after it.
    ++CurrentPointIndex;
    if (!point) return;
    IsFlyingToNext = true;
    const engine::Vector3 from = ParentNode->position();
    // Only z comes from the waypoint, so the parent keeps its x and y. The callback tests a Ref
    // because the gear can be destroyed during the two-second flight.
    engine::tween::DOMove(ParentNode.get(), engine::Vector3(from.x, from.y, point->position().z), 2.f)
        .SetEase(engine::tween::Ease::InCubic)
        .OnComplete([self = engine::Ref<FlyBaseController>(this)] {
            if (self) self->IsFlyingToNext = false;
        });
}

void FlyBaseController::ShowRewardVideo(AdsManager::ERewardVideoType type, std::function<void()> onGranted) {
    engine::Time::SetTimeScale(0);
    engine::Ref<FlyBaseController> self(this);
    RewardAdsManager::ShowRewardAds(
        type,
        [self, granted = std::move(onGranted)](bool earned) {
            // The time scale is global, so both callbacks restore it first; an answer that missed
            // this would leave the game frozen.
            engine::Time::SetTimeScale(1);
            if (!earned) {
                LevelWindows::ShowToast(Common::GetString("ui_error_3"));
                return;
            }
            if (self && granted) granted();
        },
        [] { engine::Time::SetTimeScale(1); });
}
