/*
 * Walks the tutorial through its steps using static state that other classes can read and set.
 * Start arms it at CheckStart, and Update stops both runners at the start node and opens the guide
 * window. The step then stays at WaitAim until CurrentStep is set to Finished from outside this
 * class, after which Update schedules CloseGuide to set the runners walking again.
 */
#include "level/GuideController.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/PlayerData.h"
#include "level/LevelWindows.h"
#include "level/character/PlayerController.h"
#include "level/npc/NpcController.h"

ENGINE_REGISTER_COMPONENT(GuideController, engine::Component) {
    t.Field("Player", &GuideController::Player)
        .Field("Npc", &GuideController::Npc)
        .Field("StartNode", &GuideController::StartNode)
        .Field("TargetNode", &GuideController::TargetNode)
        .Method("CloseGuide", &GuideController::CloseGuide);
}

void GuideController::Start() {
    if (PlayerData::CurrentLevelIndex() == 3) {
        SetEnabled(false);
        return;
    }
    RunningGuide = true;
    CurrentStep = GuideStep::CheckStart;
    IsAimed = false;
}

void GuideController::Update() {
    if (!RunningGuide) return;
    if (CurrentStep == GuideStep::Finished && !IsFinished) {
        // IsFinished lets this branch run once; without it every frame of the delay would schedule
        // another CloseGuide.
        Invoke("CloseGuide", 1.5f);
        LevelWindows::CloseGuideView();
        IsFinished = true;
    } else if (CurrentStep == GuideStep::CheckStart) {
        if (!StartNode || !Player) return;
        // The comparison is strict: with the node at z 10, a runner at 10 keeps walking and one at
        // 10.1 stops.
        if (StartNode->position().z < Player->transform()->position().z) {
            Player->SetTrigger("ToIdle");
            if (Npc) Npc->SetTrigger("ToIdle");
            CurrentStep = GuideStep::WaitAim;
            LevelWindows::OpenGuideView(TargetNode.get(), 2);
        }
    }
}

void GuideController::CloseGuide() {
    if (Player) Player->HideParabola();
    RunningGuide = false;
    if (Player) Player->SetTrigger("To5");
    if (Npc) Npc->SetTrigger("To5");
}
