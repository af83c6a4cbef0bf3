#include "level/AutoPlayer.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/PlayerController.h"
#include "level/gears/BaseController.h"
#include "level/npc/NpcController.h"
#include "ui/UIManager.h"
#include "ui/views/ChangeSceneView.h"
#include "ui/views/FailedView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

ENGINE_REGISTER_COMPONENT(AutoPlayer, engine::Component) { t.Field("tapInterval", &AutoPlayer::tapInterval); }

AutoPlayer* AutoPlayer::Create(Goal goal) {
    AutoPlayer* player = engine::GameObject::FindObjectOfType<AutoPlayer>(true);
    if (!player) {
        engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
        engine::GameObject::DontDestroyOnLoad(go);
        player = go->AddComponent<AutoPlayer>();
    }
    player->goal = goal;
    player->outcome = Outcome::None;
    return player;
}

void AutoPlayer::LoadLevel(int index) {
    PlayerData::Init();
    ScenesApiManager::Init();
    PlayerData::SetCurrentLevelIndex(index);
    ScenesApiManager::ShowStartView = true;
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(index);
}

void AutoPlayer::Click(const engine::Vector2& screenPoint) {
    engine::Input::InjectPointerDown(screenPoint);
    pressedAt_ = screenPoint;
    releasePending_ = true;
}

bool AutoPlayer::ClickNode(engine::Transform* node) {
    auto* rect = dynamic_cast<engine::RectTransform*>(node);
    if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
    engine::Canvas::ForceUpdateCanvases();
    const auto c = rect->GetWorldCorners();
    Click({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    return true;
}

void AutoPlayer::Update() {
    if (releasePending_) {
        engine::Input::InjectPointerUp(pressedAt_);
        releasePending_ = false;
        return;
    }
    if (outcome != Outcome::None) return;
    if (UIManager::IsActiveWindow<SuccessView>()) {
        outcome = Outcome::Won;
        return;
    }
    if (UIManager::IsActiveWindow<FailedView>()) {
        outcome = Outcome::Lost;
        return;
    }
    if (auto* tap = UIManager::GetWindow<TapView>(); tap && tap->IsActive) {
        if (ClickNode(tap->StartButton.get())) return;
    }
    if (auto* choice = UIManager::GetWindow<ChangeSceneView>(); choice && choice->IsActive) {
        if (ClickNode(choice->SureBtn.get())) return;
    }
    if (GameLogic::GameToStart && !GameLogic::GameToResult) PlayLevel();
}

void AutoPlayer::PlayLevel() {
    if (!player_) {
        // A new level scene: its runners and gears, looked up once.
        engine::GameObject* playerObject = engine::GameObject::Find("Player");
        engine::GameObject* npcObject = engine::GameObject::Find("Npc");
        player_ = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
        npc_ = npcObject ? npcObject->GetComponent<NpcController>() : nullptr;
        gears_.clear();
        for (auto* gear : engine::GameObject::FindObjectsOfType<NoncentralBaseController>(true)) gears_.emplace_back(gear);
    }
    PlayerController* player = player_.get();
    NpcController* npc = npc_.get();
    if (!player) return;
    const float z = player->transform()->position().z;

    // A few frames' walk before the line, whatever the frame time and speed.
    const float margin = 2.f + 3.f * player->CurrentSpeed * engine::Time::deltaTime();
    // Held every frame up to the line, so no tick of a buff undoes it before the finish reads it.
    if (player->DestinationPos && z > player->DestinationPos->position().z - margin) {
        if (npc) npc->ChangeWeight(goal == Goal::Win ? -1000.f : 1000.f);
        if (goal == Goal::Lose) player->ChangeWeight(-1000.f);
    }

    sinceTap_ += engine::Time::deltaTime();
    if (sinceTap_ < tapInterval || !player->CanShootBall) return;
    sinceTap_ = 0;
    engine::Camera* camera = player->MainCamera ? player->MainCamera->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    auto tapAt = [this, camera](const engine::Vector3& world) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        if (screen.z > 0) Click({screen.x, screen.y});
    };
    // The tutorial waits for a throw at its target.
    if (GuideController::RunningGuide) {
        auto* guide = engine::GameObject::FindObjectOfType<GuideController>();
        if (guide && guide->TargetNode && GuideController::CurrentStep == GuideController::GuideStep::WaitAim)
            tapAt(guide->TargetNode->position());
        return;
    }
    // The nearest of the player's bad gears ahead, tapped where the level camera sees it.
    const NoncentralBaseController* best = nullptr;
    float bestZ = 1e9f;
    for (const auto& ref : gears_) {
        const NoncentralBaseController* gear = ref.get();
        if (!gear || !gear->isActiveAndEnabled()) continue;
        const float gz = gear->transform()->position().z;
        if (!gear->IsShow || gear->Stand != MarkStand::Player || gear->State != MarkState::Harmful) continue;
        if (gz < z + 4.f || gz > z + 25.f || gz >= bestZ) continue;
        best = gear;
        bestZ = gz;
    }
    if (best) tapAt(best->transform()->position() + engine::Vector3(0, 0.5f, 0));
}
