/*
 * Runs the timed effects that a runner gains from pickups and modes. The base class counts time
 * and calls Tick at each interval, while the subclasses decide what starting, ticking and ending
 * do to the owner. An expired buff only marks itself; the runner's list later calls OnEnd and
 * drops it. Owner is a plain pointer used in all these steps, so it must outlive the buff.
 */
#include "level/buffs/BuffBase.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"
#include "level/character/CharacterBaseController.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"

BuffBase::BuffBase(CharacterBaseController* owner, float duration, float interval, float changeNumber)
    : Owner(owner), OriginDuration(duration), Interval(interval), ChangeNumber(changeNumber), CurrentDuration(duration) {}

void BuffBase::OnUpdate(const engine::Args&) {
    const float dt = engine::Time::deltaTime();
    CurrentTime += dt;
    if (!IsLoop) {
        CurrentDuration -= dt;
        // Expiry returns before the interval check, so a tick due in the same frame is dropped. A
        // duration of 0 therefore ends without ticking.
        if (CurrentDuration <= 0) {
            CanRemove = true;
            return;
        }
    }
    if (CurrentTime >= Interval) {
        // Starting again from zero drops the excess and allows one tick a frame: with an interval
        // of 0.1 s, a frame of 0.25 s still ticks once.
        CurrentTime = 0;
        Tick();
    }
}

// Refills the original duration and runs the start effects again; the time since the last tick is
// kept.
void BuffBase::OnReset() {
    CurrentDuration = OriginDuration;
    OnStart({});
}

// --- ChangeWeight ---

ChangeWeight::ChangeWeight(CharacterBaseController* owner, float duration, float interval, float changeNumber)
    : BuffBase(owner, duration, interval, changeNumber) {
    // A change of exactly 0 counts as LostWeight.
    BuffType = changeNumber > 0 ? BuffType::GainWeight : BuffType::LostWeight;
    if (Owner->IsPlayer()) CommonHelper::Vibrate(BuffType == BuffType::GainWeight ? 2 : 3);
}

void ChangeWeight::OnStart(const engine::Args&) {
    // A negative duration makes the buff endless, since OnUpdate then skips the countdown.
    IsLoop = CurrentDuration < 0;
    const bool gain = BuffType == BuffType::GainWeight;
    if (GameLogic::IsWeightLevel()) {
        Owner->SetTrigger(gain ? "ToJumpRope" : "ChangeFat");
        Owner->SetRopeVisible(gain);
        Owner->SetPopcornVisible(!gain);
        Owner->SetHandBagVisible(false);
        return;
    }
    // Baseline for the emoji in OnEnd. A reset moves it, so the comparison is with the latest
    // start.
    StartLoveIndex = Owner->GetCurrentLoveIndex();
    if (gain) {
        Owner->SetTrigger("ToLoveBuff");
        Owner->SetHateEffectVisible(false);
        Owner->SetLoveEffectVisible(true);
        if (Owner->IsPlayer()) CommonHelper::PlayAudio("car");
    } else {
        Owner->SetTrigger("ToHateBuff");
        Owner->SetLoveEffectVisible(false);
        Owner->SetHateEffectVisible(true);
        if (Owner->IsPlayer()) CommonHelper::PlayAudio("bike");
    }
}

void ChangeWeight::Tick() { Owner->ChangeWeight(ChangeNumber); }

void ChangeWeight::OnEnd(const engine::Args& args) {
    // Empty arguments mean a normal end; ClearBuffWithoutOnEnd passes true.
    const bool modeChange = !args.Empty() && args.Get<bool>(0, false);
    if (GameLogic::IsWeightLevel()) {
        Owner->SetRopeVisible(false);
        Owner->SetPopcornVisible(false);
        Owner->SetHandBagVisible(true);
        Owner->SetTrigger("RestoreWalk");
        return;
    }
    Owner->SetLoveEffectVisible(false);
    Owner->SetHateEffectVisible(false);
    const int index = Owner->GetCurrentLoveIndex();
    if (index > StartLoveIndex)
        level::SpawnUnder(PreloadResourceData::LoveEmojiPrefab, Owner->EffectNode.get(), "Particles/Emoji_Love");
    else if (index < StartLoveIndex)
        level::SpawnUnder(PreloadResourceData::HateEmojiPrefab, Owner->EffectNode.get(), "Particles/Emoji_Hate");
    if (Owner->IsPlayer()) {
        CommonHelper::StopAudio("bike");
        CommonHelper::StopAudio("car");
    }
    // Returns the runner to the pose of its present love index, unless a mode change is ending the
    // buff.
    if (!modeChange) Owner->PlayLevelAnimationByIndex(index, true);
}

// --- LoveGrow ---

LoveGrow::LoveGrow(CharacterBaseController* owner, float duration, float interval, float changeNumber)
    : BuffBase(owner, duration, interval, changeNumber) {
    CommonHelper::Vibrate(2);
}

// Endless whatever duration was given, so it stays until the list is cleared. BuffType keeps its
// default, so searches for GainWeight find this buff too.
void LoveGrow::OnStart(const engine::Args&) { IsLoop = true; }

void LoveGrow::Tick() { Owner->ChangeWeight(ChangeNumber); }

// --- ShootBuff ---

ShootBuff::ShootBuff(CharacterBaseController* owner, float duration, float interval) : BuffBase(owner, duration, interval, 0) {
    BuffType = BuffType::GraduallyShoot;
}

void ShootBuff::OnStart(const engine::Args&) {
    IsLoop = CurrentDuration < 0;
    engine::Transform* effectNode = Owner->transform()->Find("EffectNode");
    level::SpawnUnder(PreloadResourceData::LoveBuffEffectPrefab, effectNode, "Particles/buff_aixin");
    if (Owner->IsPlayer()) CommonHelper::Vibrate(2);
}

void ShootBuff::Tick() {
    // The owner's class picks the throw: an npc gets a slightly scattered random aim, the player's
    // runner uses its own ShootBall_2.
    if (auto* npc = dynamic_cast<NpcController*>(Owner)) {
        engine::Vector3 aim = npc->GetRandomDirPos();
        aim.x += engine::Random::Range(-0.3f, 0.3f);
        aim.y += engine::Random::Range(-0.2f, 0.35f);
        aim.z += engine::Random::Range(-0.4f, 0.34f);
        npc->ShootBall(aim, true);
    } else if (auto* player = dynamic_cast<PlayerController*>(Owner)) {
        player->ShootBall_2();
    }
}

void ShootBuff::OnEnd(const engine::Args&) {
    if (auto* player = dynamic_cast<PlayerController*>(Owner)) player->HideParabola();
}
