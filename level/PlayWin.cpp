/*
 * Connects timeline clips to the level: when a clip starts, its handler opens the result window,
 * sends an event or drives a runner's animator. Models are looked up by object path at that
 * moment, and a missing one skips the animation without a message.
 */
#include "level/PlayWin.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "level/GameLogic.h"

ENGINE_REGISTER_PLAYABLE(PlayWin, "PlayWinAsset") { t.Field("Result", &PlayWin::Result); }
ENGINE_REGISTER_PLAYABLE(OverLookAt, "OverLookAtAsset") {}
ENGINE_REGISTER_PLAYABLE(SetAniTrigger, "SetAniTriggerAsset") {
    t.Field("IsPlayer", &SetAniTrigger::IsPlayer).Field("TriggerName", &SetAniTrigger::TriggerName);
}

namespace {
engine::Animator* ModelAnimator(const char* runner) {
    engine::GameObject* go = engine::GameObject::Find(std::string(runner) + "/Model");
    return go ? go->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void PlayWin::OnBehaviourPlay() {
    const bool victory = Result == "Victory";
    // Any other Result text, an empty one included, ends here with no window.
    if (!victory && Result != "Failed") return;
    GameLogic::OpenResultWindow(victory);
    if (!GameLogic::IsWeightLevel()) return;
    // The winner's model plays the idle: Player on victory, Npc on failure.
    if (engine::Animator* ani = ModelAnimator(victory ? "Player" : "Npc")) ani->Play("winIdle");
}

void OverLookAt::OnBehaviourPlay() { EventListenerManager::SendEvent(ConstantDefine::OVER_LOOK_AT); }

void SetAniTrigger::OnBehaviourPlay() {
    engine::Animator* ani = ModelAnimator(IsPlayer ? "Player" : "Npc");
    if (!ani) return;
    // Only the player's ToWin is swapped while a mode is on; other names pass unchanged.
    if (IsPlayer && TriggerName == "ToWin" && GameLogic::CurrentLevelChangeType != LevelChangeType::Normal) ani->SetTrigger("ToAngelEvilWin");
    else ani->SetTrigger(TriggerName);
}
