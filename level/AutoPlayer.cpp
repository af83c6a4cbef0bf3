#include "level/AutoPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "level/GameLogic.h"
#include "level/GuideController.h"
#include "level/character/BagController.h"
#include "level/character/PlayerController.h"
#include "level/gears/BaseController.h"
#include "level/npc/NpcController.h"
#include "ui/UIManager.h"
#include "ui/views/ChangeSceneView.h"
#include "ui/views/FailedView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"

ENGINE_REGISTER_COMPONENT(AutoPlayer, engine::Component) {
    t.Field("nearestAhead", &AutoPlayer::nearestAhead)
        .Field("farthestAhead", &AutoPlayer::farthestAhead)
        .Field("rethrowDelay", &AutoPlayer::rethrowDelay);
}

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
    // As the level list does: a tutorial left running by the scene being replaced would hold
    // both runners to its walk in the next level, where nobody throws.
    GuideController::RunningGuide = false;
    PlayerData::SetCurrentLevelIndex(index);
    ScenesApiManager::ShowStartView = true;
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(index);
}

bool AutoPlayer::WorthAThrow(const BaseController& base, Goal goal) {
    const auto* gear = dynamic_cast<const GearBaseController*>(&base);
    if (!gear) {
        // Valves tip their food into the player's lane; glass walls shield the player's
        // gears from the rival's throws.
        if (base.GetGearType() == GearType::Valve) return goal == Goal::Win;
        return base.GetGearType() == GearType::GlassWall && goal == Goal::Lose;
    }
    const bool good = gear->State == MarkState::Beneficial;
    bool wanted = false;
    if (gear->GetGearType() == GearType::Exchange) {
        // A good exchange gear holds the good item over the player's lane; a hit swaps it.
        wanted = !good;
    } else if (const auto* side = dynamic_cast<const NoncentralBaseController*>(gear)) {
        if (side->Stand == MarkStand::Neutrality) return false;
        const bool mine = side->Stand == MarkStand::Player;
        const GearType type = gear->GetGearType();
        if (type == GearType::GlassBox || type == GearType::ItemBalloon) {
            // A hit lets the content fall into the lane below: good food for me, bad for the rival.
            wanted = mine == good;
        } else {
            // Two-state gears turn good for the runner of their side; turntables and handrails,
            // whose state is what they carry, swing it over to the other lane.
            wanted = mine != good;
        }
    }
    return goal == Goal::Win ? wanted : !wanted;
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

bool AutoPlayer::RecentlyThrownAt(const BaseController* gear) const {
    for (const Thrown& t : thrown_) {
        if (t.gear.get() == gear) return true;
    }
    return false;
}

namespace {
// Whether a bag still on its first flight is heading at the point (it passes within reach).
bool BagHeadingAt(const std::vector<BagController*>& bags, const engine::Vector3& point) {
    for (BagController* bag : bags) {
        if (bag->GetHaveCollision() || !bag->BallBody) continue;
        const engine::Vector3 v = bag->BallBody->velocity();
        const float speedSq = glm::dot(v, v);
        if (speedSq < 1e-6f) continue;
        const engine::Vector3 from = bag->transform()->position();
        const float t = glm::dot(point - from, v) / speedSq;
        if (t > 0 && glm::distance(from + v * t, point) < 1.5f) return true;
    }
    return false;
}
}  // namespace

bool AutoPlayer::RivalAboutToHit(const engine::Vector3& at) const {
    NpcController* rival = rival_.get();
    if (!rival || !rival->Machine || !rival->Machine->CurrentState) return false;
    auto* scanning = dynamic_cast<CheckThrowState*>(rival->Machine->CurrentState);
    if (!scanning) return false;  // cooling down: it will not throw in time
    // Its next ordinary throw is the likely miss of its hit-rate cycle.
    const auto& rates = rival->HitRateList;
    if (!rates.empty() && rates[static_cast<std::size_t>(rival->CurrentShootCount) % rates.size()] != 1) return false;
    // Its next scan must still find the gear far enough ahead.
    const float ahead = at.z - rival->transform()->position().z;
    if (ahead < ConstantDefine::MidSideIgnoreCheckZ + rival->CurrentSpeed * scanning->UpdateTime) return false;
    const auto aim = rival->FindTarget();
    return aim && glm::distance(*aim, at) < 0.01f;
}

std::vector<BaseController*> AutoPlayer::Candidates(float z) const {
    std::vector<BaseController*> out;
    for (const auto& ref : gears_) {
        BaseController* gear = ref.get();
        if (!gear || !gear->IsShow || !gear->isActiveAndEnabled()) continue;
        const float gz = gear->transform()->position().z;
        if (gz < z + nearestAhead || gz > z + farthestAhead) continue;
        if (!WorthAThrow(*gear, goal) || RecentlyThrownAt(gear)) continue;
        out.push_back(gear);
    }
    // The nearest first; gears made earlier first among equals (the list is in creation order).
    std::stable_sort(out.begin(), out.end(), [](const BaseController* a, const BaseController* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    return out;
}

void AutoPlayer::PlayLevel() {
    if (!player_) {
        // A new level scene: its runner and gears, looked up once.
        engine::GameObject* playerObject = engine::GameObject::Find("Player");
        player_ = playerObject ? playerObject->GetComponent<PlayerController>() : nullptr;
        engine::GameObject* rivalObject = engine::GameObject::Find("Npc");
        rival_ = rivalObject ? rivalObject->GetComponent<NpcController>() : nullptr;
        gears_.clear();
        thrown_.clear();
        levelTime_ = 0;
        for (auto* gear : engine::GameObject::FindObjectsOfType<BaseController>(true)) gears_.emplace_back(gear);
    }
    PlayerController* player = player_.get();
    if (!player) return;
    levelTime_ += engine::Time::deltaTime();
    std::erase_if(thrown_, [this](const Thrown& t) { return !t.gear || levelTime_ - t.at >= rethrowDelay; });
    if (!player->CanShootBall) return;
    engine::Camera* camera = player->MainCamera ? player->MainCamera->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    auto tapAt = [this, camera](const engine::Vector3& world) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0) return false;
        Click({screen.x, screen.y});
        return true;
    };
    // The tutorial waits for a throw at its target.
    if (GuideController::RunningGuide) {
        auto* guide = engine::GameObject::FindObjectOfType<GuideController>();
        if (guide && guide->TargetNode && GuideController::CurrentStep == GuideController::GuideStep::WaitAim)
            tapAt(guide->TargetNode->position());
        return;
    }
    const std::vector<BaseController*> candidates = Candidates(player->transform()->position().z);
    if (candidates.empty()) return;
    const std::vector<BagController*> bags = engine::GameObject::FindObjectsOfType<BagController>();
    for (BaseController* target : candidates) {
        const engine::Vector3 at = target->transform()->position();
        // A second bag on a gear flips it back: one already on its way (the rival's) is left
        // to land, and to lose, the gear the rival is about to throw at (it wants the same)
        // is left to it.
        if (BagHeadingAt(bags, at) || (goal == Goal::Lose && RivalAboutToHit(at))) continue;
        // Tapped where the camera sees it, the ray must meet this gear and not one in front.
        const engine::Vector3 screen = camera->WorldToScreenPoint(at);
        if (screen.z <= 0) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit, engine::Physics::Infinity,
                                      PlayerController::ShootLayerMask()) ||
            hit.collider->gameObject() != target->gameObject())
            continue;
        Click({screen.x, screen.y});
        thrown_.push_back({engine::Ref<BaseController>(target), levelTime_});
        return;
    }
}
