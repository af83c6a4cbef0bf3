/*
 * Drives the rival runner: its look, its movement, its choice of targets and its throws. Awake
 * builds the state machine, and UpdateLogic moves the runner and then ticks that machine. The
 * machine's states call back into FindTarget for a position and into ShootBall or
 * RewardLevelShootBall to throw at it. Both throws share CurrentShootCount, which steps through
 * HitRateList to decide between a straight throw and one with gravity. At the end of a run the
 * MoveToTarget methods walk the runner to a named place in the scene.
 */
#include "level/npc/NpcController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "level/GuideController.h"
#include "level/LevelWindows.h"
#include "level/character/BagController.h"
#include "level/character/FigureChangeHelper.h"
#include "level/gears/BaseController.h"

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(NpcController, CharacterBaseController) {
    t.Field("CurrentShootCount", &NpcController::CurrentShootCount).Field("HitRateList", &NpcController::HitRateList);
}

void NpcController::Awake() {
    CharacterBaseController::Awake();
    ControllerType = ::ControllerType::Npc;
    // The cooldown state is the begin state and is entered inside this constructor, so the rival
    // starts with a full cooldown. The other two must be added before the first update, because
    // ChangeState can only reach states in the cache.
    Machine = std::make_unique<StateMachine>(std::make_shared<CheckCooldownState>(this));
    Machine->AddState(std::make_shared<CheckThrowState>(this));
    Machine->AddState(std::make_shared<ThrowBallState>(this));
    ShootOrigin = FindChild("ShootOrigin");
    RandomDirNode = FindChild("RandomDir");
    FindHandBag("NpcHandBag");
}

void NpcController::Start() {
    // In weight levels the rival keeps the outfit and pet it has in the scene.
    if (GameLogic::IsWeightLevel()) return;
    RandomNpcSkin();
    RandomNpcPet();
}

namespace {
// A uniform pick over count items the way the rival draws: (0 .. 10 x count - 1) / 10.
int PickIndex(int count) { return engine::Random::Range(0, 10 * count) / 10; }
}  // namespace

void NpcController::RandomNpcSkin() {
    std::vector<const ClothTemplate*> boys, girls;
    const int playerBoy = PlayerData::GetCurrentBoySkinIndex();
    for (int id : PreloadResourceData::ClothList) {
        const ClothTemplate* row = ClothTemplate::Tem(id);
        if (!row) continue;
        // The player's current outfit is left out so that the rival never draws the same one. Girl
        // outfits are all collected, since the girl is matched to the boy below and not drawn.
        if (row->Gender == 1 && id != playerBoy) boys.push_back(row);
        else if (row->Gender == 2) girls.push_back(row);
    }
    if (boys.empty()) {
        engine::Debug::LogWarning("NpcController: no boy outfit to pick; the rival keeps the scene's outfit");
        return;
    }
    const ClothTemplate* boy = boys[PickIndex(static_cast<int>(boys.size()))];
    if (!FigureChangeController) return;
    FigureChangeController->ChangeCloth(std::stoi(boy->key), false);
    for (const ClothTemplate* girl : girls) {
        // The first girl outfit with the boy's ClothIndex completes the pair. With no match only
        // the boy's outfit changes.
        if (girl->ClothIndex == boy->ClothIndex) {
            FigureChangeController->ChangeCloth(std::stoi(girl->key), false);
            break;
        }
    }
}

// Draws from pets 1 to 5 without the player's own. If the player has pet 3 the candidates are 1,
// 2, 4 and 5; a draw of 27 gives index 2, which is pet 4.
void NpcController::RandomNpcPet() {
    if (PlayerData::CurrentLevelIndex() < ConstantDefine::NpcShowPetLevelIndex) return;
    std::vector<int> candidates;
    for (int id = 1; id <= 5; ++id) {
        if (id != PlayerData::GetCurrentPetIndex()) candidates.push_back(id);
    }
    if (candidates.empty()) return;
    ChangePetWithNpc(candidates[PickIndex(static_cast<int>(candidates.size()))]);
}

void NpcController::UpdateLogic() {
    // During the guide the rival moves only in the CheckStart step and its machine is not ticked
    // here, so the cooldown and scan timers stand still.
    if (GuideController::RunningGuide) {
        if (GuideController::CurrentStep == GuideController::GuideStep::CheckStart) Move();
        return;
    }
    if (GameLogic::GameToResult) return;
    Move();
    if (Machine) Machine->Update();
}

// Ticks the throw machine alone, without Move and without the guide and result checks of
// UpdateLogic; a caller has to decide on those itself.
void NpcController::UpdateMachine() {
    if (Machine) Machine->Update();
}

Vector3 NpcController::GetRandomDirPos() const {
    return RandomDirNode ? RandomDirNode->position() : transform()->position() + transform()->forward() * 10.f;
}

// Returns whether the next throw flies with gravity and advances the cycle by one. With the
// default list 1, 1, 1, 0 three throws go straight at the target and the fourth gets gravity and a
// shifted x, then the count wraps to 0. An empty list means a straight throw with the aim
// untouched.
bool NpcController::NextThrowUsesGravity(Vector3& target) {
    if (HitRateList.empty()) return false;
    // Both the count and the list are registered fields, so the count may not fit the list; it is
    // brought back to 0 before it is used as an index.
    if (CurrentShootCount < 0 || CurrentShootCount >= static_cast<int>(HitRateList.size())) CurrentShootCount = 0;
    const int e = HitRateList[CurrentShootCount];
    const bool gravity = e != 1;
    if (gravity) target.x += static_cast<float>(engine::Random::Range(-2, 2));  // -2, -1, 0 or 1
    if (++CurrentShootCount >= static_cast<int>(HitRateList.size())) CurrentShootCount = 0;
    return gravity;
}

void NpcController::ShootBall(const Vector3& target, bool forceGravity) {
    CommonHelper::PlayAudio("throw");
    Vector3 aim = target;
    // A forced throw skips the cycle altogether: the aim is not shifted and CurrentShootCount does
    // not move.
    const bool gravity = forceGravity ? true : NextThrowUsesGravity(aim);
    const Vector3 start = ShootOrigin ? ShootOrigin->position() : transform()->position() + Vector3(0, 1.5f, 0);
    BagController::Launch(PreloadResourceData::ShootBagPrefab, ::ControllerType::Npc, start, aim, ConstantDefine::NpcThrowSpeed, gravity);
}

void NpcController::RewardLevelShootBall(const Vector3& target) {
    SetTrigger("NpcThrow");
    // The bag leaves the hand with the throw. CheckThrowState::OnEnter shows it again after the
    // cooldown, provided the rival has no buff.
    SetHandBagVisible(false);
    CommonHelper::PlayAudio("throw");
    Vector3 aim = target;
    const bool gravity = NextThrowUsesGravity(aim);
    const Vector3 start = HandPoint ? HandPoint->position() : transform()->position() + Vector3(0, 1, 0);
    BagController::Launch(PreloadResourceData::ShootRewardBagPrefab, ::ControllerType::Npc, start, aim, ConstantDefine::NpcThrowSpeed,
                          gravity);
}

// Sorts the nearby gears into three slots and then tests the slots in order: a for the player's
// side and forced gears, b for the rival's side, e for exchange gears. Slots a and b keep only
// their nearest gear, so when that one is not worth a throw the search goes on to the next slot,
// not to the second nearest.
std::optional<Vector3> NpcController::FindTarget() const {
    if (GetBuffByType(BuffType::GraduallyShoot)) return std::nullopt;  // the buff throws instead
    const Vector3 me = transform()->position();
    struct Candidate {
        engine::Collider* collider = nullptr;
        GearBaseController* gear = nullptr;
        float distance = 0;
    };
    Candidate a, b, e;
    auto compete = [&me](Candidate& c, engine::Collider* collider, GearBaseController* gear) {
        const float d = glm::distance(collider->transform()->position(), me);
        // Only a strictly smaller distance replaces the holder: of gears at 6, 4 and 4 the first
        // one at 4 stays.
        if (c.collider && d >= c.distance) return;
        c = {collider, gear, d};
    };
    // Colliders come in creation order, so equal distances always keep the same gear.
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(me, ConstantDefine::NpcCheckRadius, engine::LayerMask::GetMask({"Barrier"}))) {
        auto* base = collider->GetComponent<BaseController>();
        if (!base) continue;
        const GearType type = base->GetGearType();
        if (type == GearType::GlassWall || type == GearType::Reward || type == GearType::Valve) continue;
        auto* gear = dynamic_cast<GearBaseController*>(base);
        if (!gear || gear->NpcIgnore) continue;
        const float z = collider->transform()->position().z;
        if (type == GearType::Exchange) {
            if (z < me.z + ConstantDefine::MidSideIgnoreCheckZ) continue;
            // Exchange gears do not compete by distance; the last beneficial one in scan order
            // holds the slot.
            if (gear->State == MarkState::Beneficial) e = {collider, gear, 0};
            continue;
        }
        // A forced gear enters slot a whatever its side, and before the z thresholds below, so it
        // counts even when it lies behind them.
        if (gear->ForceHit) {
            compete(a, collider, gear);
            continue;
        }
        auto* side = dynamic_cast<NoncentralBaseController*>(gear);
        if (!side) continue;
        const bool middle = type == GearType::Turntable || type == GearType::Handrail;
        if (side->Stand == MarkStand::Player) {
            const float threshold = middle ? ConstantDefine::MidSideIgnoreCheckZ : ConstantDefine::PlayerSideIgnoreCheckZ;
            if (z >= me.z + threshold) compete(a, collider, gear);
        } else if (side->Stand == MarkStand::Npc) {
            const float threshold = middle ? ConstantDefine::MidSideIgnoreCheckZ : ConstantDefine::NpcSideIgnoreCheckZ;
            if (z >= me.z + threshold) compete(b, collider, gear);
        }
    }
    // For these two gear types the marks count the other way round: on the player's side they are
    // worth a throw when Harmful, on the rival's side when Beneficial.
    auto inverted = [](const GearBaseController* g) {
        return g->GearType == GearType::GlassBox || g->GearType == GearType::ItemBalloon;
    };
    if (a.collider) {
        const Vector3 to = a.collider->transform()->position() - me;
        const float distance = glm::length(to);
        engine::RaycastHit hit;
        // A glass wall protects the player's gear only when it stands between the two.
        const bool blocked = distance > 1e-6f &&
                             engine::Physics::SphereCast(me, ConstantDefine::BallRadius, to / distance, hit, distance,
                                                         engine::LayerMask::GetMask({"GlassWall"}));
        if (!blocked) {
            const bool worth = a.gear->ForceHit || (inverted(a.gear) ? a.gear->State == MarkState::Harmful
                                                                       : a.gear->State == MarkState::Beneficial);
            if (worth) return a.collider->transform()->position();
        }
    }
    if (b.collider) {
        const bool worth = b.gear->ForceHit || (inverted(b.gear) ? b.gear->State == MarkState::Beneficial
                                                                   : b.gear->State == MarkState::Harmful);
        if (worth) return b.collider->transform()->position();
    }
    if (e.collider) return e.collider->transform()->position();
    return std::nullopt;
}

// Walks to the named object and, on arrival, puts the pet to idle and hangs the rival under that
// object. If the place is missing only a warning is logged, and none of the arrival steps happen,
// the fail trigger included.
void NpcController::WalkTo(const char* placeName, float duration, bool failTrigger) {
    engine::GameObject* place = engine::GameObject::Find(placeName);
    if (!place) {
        engine::Debug::LogWarning(std::string("NpcController: no scene object ") + placeName);
        return;
    }
    // The tween ends later, when either object may be gone, so the callback holds references and
    // checks both before use.
    engine::Ref<engine::Transform> placeRef(place->transform());
    engine::tween::DOMove(transform(), place->transform()->position(), duration)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete([self = engine::Ref<NpcController>(this), placeRef, failTrigger] {
            if (!self) return;
            self->PetToIdel();
            if (placeRef) self->transform()->SetParent(placeRef.get(), true);
            if (failTrigger) {
                self->SetTrigger("ToFail");
                LevelWindows::GameViewSetNpcProgressVisible(false);
            }
        });
}

// Buffs are cleared before the walk starts. The level type changes only the walking time; this
// ending never sets the fail trigger.
void NpcController::MoveToTarget() {
    ClearBuff();
    WalkTo("NpcOverPos", GameLogic::IsWeightLevel() ? ConstantDefine::OverMoveTargetTime : ConstantDefine::OverMoveTargetTime_AB, false);
}

void NpcController::MoveToTarget_AB() {
    ClearBuff();
    WalkTo("NpcOverPos", ConstantDefine::OverMoveTargetTime_AB, true);
}

void NpcController::SetFailedMove() {
    // The pet moves only after the wait, so the callback checks that the rival still exists.
    engine::tween::DelayedCall(this, ConstantDefine::FailedPetMoveWaitTime, [self = engine::Ref<NpcController>(this)] {
        if (!self) return;
        self->PetMove(-90);
        self->PetMoveToTarget(-1, 1);
    });
}
