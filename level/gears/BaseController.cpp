/*
 * Runs the life common to the gears: Awake finds the node to scale, Start hides it, RevealStep
 * brings it back near the runner, and OnCollisionEnter filters bag hits before passing them to the
 * virtual CollisionEnterFunc. A derived class that overrides Update has to call RevealStep itself,
 * or the gear stays at zero scale. The free functions at the end turn nodes and switch marks for
 * the derived gears.
 */
#include "level/gears/BaseController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PreloadResourceData.h"
#include "level/GameLogic.h"
#include "level/LevelObjects.h"
#include "level/character/BagController.h"

ENGINE_REGISTER_COMPONENT(BaseController, engine::Component) { t.Field("GearType", &BaseController::GearType); }
ENGINE_REGISTER_COMPONENT(GearBaseController, BaseController) {
    t.Field("State", &GearBaseController::State)
        .Field("ItemNeedRotation", &GearBaseController::ItemNeedRotation)
        .Field("NpcIgnore", &GearBaseController::NpcIgnore)
        .Field("ForceHit", &GearBaseController::ForceHit);
}
ENGINE_REGISTER_COMPONENT(NoncentralBaseController, GearBaseController) { t.Field("Stand", &NoncentralBaseController::Stand); }

void BaseController::Awake() {
    ParentNode = transform()->parent();
    if (!ParentNode) {
        engine::Debug::LogWarning("BaseController: gear " + gameObject()->name() + " has no parent; it shows and hides itself");
        // From here on ParentNode is set, so Start can scale it without a test.
        ParentNode = transform();
    }
}

void BaseController::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("Player")) PlayerNode = player->transform();
    else engine::Debug::LogWarning("BaseController: no scene object Player for gear " + gameObject()->name());
    // The scale must be saved before it is zeroed, since RevealStep restores the gear from this
    // copy.
    OriginScale = ParentNode->localScale();
    ParentNode->SetLocalScale(engine::Vector3(0));
}

void BaseController::Update() { RevealStep(); }

void BaseController::RevealStep() {
    if (IsShow || !ParentNode) return;
    CurrentTime += engine::Time::deltaTime();
    if (CurrentTime < 1.f) return;
    // Subtracting rather than zeroing keeps the excess: a sum of 1.02 leaves 0.02 toward the next
    // test.
    CurrentTime -= 1.f;
    if (!PlayerNode) return;
    // The distance counts on both sides of the gear. Once shown, a gear is not hidden again here,
    // as IsShow ends the testing.
    if (std::abs(ParentNode->position().z - PlayerNode->position().z) <= ConstantDefine::ShowGearDistance) {
        ParentNode->SetLocalScale(OriginScale);
        ShowFunction();
        IsShow = true;
    }
}

// The flag lives on the bag, so a bag that touches two gears works only the first. It is set
// before the gear reacts, so a repeated contact raised by the reaction is ignored.
void BaseController::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Bag")) return;
    auto* bag = collision.gameObject->GetComponent<BagController>();
    if (!bag || bag->GetHaveCollision()) return;
    bag->SetHaveCollision(true);
    if (bag->GetOwnerType() == ControllerType::Player) CommonHelper::Vibrate(2);
    CollisionEnterFunc(collision);
}

engine::Transform* BaseController::FindInParent(const char* path) const {
    engine::Transform* t = ParentNode ? ParentNode->Find(path) : nullptr;
    if (!t) engine::Debug::LogWarning("BaseController: gear " + gameObject()->name() + " has no " + path + " beside it");
    return t;
}

engine::Transform* BaseController::FindChild(const char* path) const {
    engine::Transform* t = transform()->Find(path);
    if (!t) engine::Debug::LogWarning("BaseController: gear " + gameObject()->name() + " has no child " + path);
    return t;
}

void BaseController::CreateHitEffect() const {
    level::SpawnAt(PreloadResourceData::HitEffectPrefab, transform()->position() - engine::Vector3(0, 0, 0.5f),
                   "Particles/Effect_Hit");
}

// Only the player's bags count, and a gear with neutral stand adds to neither counter.
void NoncentralBaseController::CollisionEnterFunc(const engine::Collision& collision) {
    auto* bag = collision.collider ? collision.collider->GetComponent<BagController>() : nullptr;
    if (!bag || bag->GetOwnerType() != ControllerType::Player) return;
    if (Stand == MarkStand::Npc) ++GameLogic::HitNpcMarkCount;
    else if (Stand == MarkStand::Player) ++GameLogic::HitPlayerMarkCount;
}

void SetMarks(const engine::Ref<engine::GameObject>& green, const engine::Ref<engine::GameObject>& red, bool greenShown) {
    if (green) green->SetActive(greenShown);
    if (red) red->SetActive(!greenShown);
}

// The fraction is clamped so that a long frame lands on the target instead of passing it: 0.2 s at
// speed 7 gives 1.4, used as 1. The target need not have unit length, as it is divided by its
// length here.
engine::Quaternion StepRotation(const engine::Quaternion& from, const engine::Quaternion& to, float fraction) {
    const float lengthSq = glm::dot(to, to);
    if (lengthSq < 1e-12f) return from;  // no target set: stay
    const float t = std::clamp(fraction, 0.f, 1.f);
    return glm::normalize(glm::slerp(glm::normalize(from), to / std::sqrt(lengthSq), t));
}

// Each call covers a share of the angle still left, so the turn starts fast and slows near the
// target. The absolute dot product below treats q and -q as equal, because both describe the same
// rotation.
void TurnToward(engine::Transform* node, const engine::Quaternion& target, float speed) {
    if (!node) return;
    const engine::Quaternion from = node->localRotation();
    const float lengthSq = glm::dot(target, target);
    if (lengthSq < 1e-12f) return;  // no target set: stay
    // At rest (within a fifth of a degree) the node is left alone: every touched transform
    // is looked at again by the physics step, and most gears stand still most of the time.
    if (std::abs(glm::dot(glm::normalize(from), target / std::sqrt(lengthSq))) >= 1.f - 1e-6f) return;
    node->SetLocalRotation(StepRotation(from, target, engine::Time::deltaTime() * speed));
}

void SnapRotationYW(engine::Transform* node, const engine::Quaternion& target) {
    if (!node) return;
    engine::Quaternion q = node->localRotation();
    q.y = target.y;
    q.w = target.w;
    // Mixing parts of two rotations breaks the unit length: y -0.7 and w 0.7 with x and z zero
    // become about -0.707 and 0.707. A sum near zero cannot be normalised, so the node is then
    // left as it was.
    if (glm::dot(q, q) > 1e-12f) node->SetLocalRotation(glm::normalize(q));
}
