/*
 * Offers two items on a turning cylinder, one per hand, and swaps the hands' rotations on each
 * accepted bag hit. In a try-on mode, Awake moves the scene's own items under TempNode and fills
 * the hands with picked clothes or pets; later skin or pet events refill them until the result
 * phase. When the picker has nothing left, the mode flag is cleared and the stored items return. A
 * hit flips State and the targets at once, while Update carries out the turn over the following
 * frames.
 */
#include "level/gears/ExchangeSideController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "gamedata/tables/SuitClothTemplate.h"
#include "level/GameLogic.h"
#include "level/LevelObjects.h"
#include "level/items/ItemBaseController.h"

ENGINE_REGISTER_COMPONENT(ExchangeSideController, GearBaseController) {
    t.Field("GoodObjPrefab", &ExchangeSideController::GoodObjPrefab)
        .Field("BadObjPrefab", &ExchangeSideController::BadObjPrefab)
        .Field("IsShowEffect", &ExchangeSideController::IsShowEffect)
        .Field("IsTryOnSkin", &ExchangeSideController::IsTryOnSkin)
        .Field("IsTryOnPet", &ExchangeSideController::IsTryOnPet)
        .Field("GreenNode", &ExchangeSideController::GreenNode)
        .Field("RedNode", &ExchangeSideController::RedNode)
        .Field("RotSpeed", &ExchangeSideController::RotSpeed);
}

namespace {
engine::Transform* ClothPointOf(engine::Transform* hand) { return hand ? hand->Find("ClothPoint") : nullptr; }

// The absolute value makes q and -q count as the same rotation, and the cap at 1 keeps rounding
// from giving acos a value outside its range. A dot product of 0.7071 gives 90 degrees.
float AngleDegrees(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return glm::degrees(2.f * std::acos(d));
}
}  // namespace

// The arguments run w, x, y, z. With equal y and opposite w, the two targets are opposite turns
// about the y axis.
ExchangeSideController::ExchangeSideController()
    : LeftTargetRot(-ConstantDefine::QuaternionW, 0, ConstantDefine::QuaternionY, 0),
      RightTargetRot(ConstantDefine::QuaternionW, 0, ConstantDefine::QuaternionY, 0) {}

void ExchangeSideController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Exchange;
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
    RotNode = FindInParent("Cylinder");
    LeftHand = FindInParent("Cylinder/LeftNode");
    RightHand = FindInParent("Cylinder/RightNode");
    TempNode = FindInParent("Temp");
    // Setting aside must come before creating, because creation starts with ClearHands, which
    // would destroy the scene's items. If both flags are set, skin wins.
    if (IsTryOnSkin) {
        SetAside();
        CreateTryOnClothes();
    } else if (IsTryOnPet) {
        SetAside();
        CreateTryOnPets();
    }
    // Both listeners are registered whatever the mode, and test the flag when the event arrives. A
    // mode that ran out of offers has cleared its flag, so later events cannot clear the recovered
    // items.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_PET, [this](int) {
        if (IsTryOnPet && !GameLogic::GameToResult) CreateTryOnPets();
    });
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_SKIN, [this](int) {
        if (IsTryOnSkin && !GameLogic::GameToResult) CreateTryOnClothes();
    });
}

void ExchangeSideController::OnDestroy() {
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_PET);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_SKIN);
}

void ExchangeSideController::SetAside() {
    if (!TempNode) return;
    for (engine::Transform* hand : {LeftHand.get(), RightHand.get()}) {
        engine::Transform* point = ClothPointOf(hand);
        if (!point || point->childCount() == 0) continue;
        engine::Transform* item = point->GetChild(0);
        item->SetParent(TempNode.get(), false);
        item->gameObject()->SetActive(false);
    }
}

void ExchangeSideController::Recover() {
    if (!TempNode) return;
    for (engine::Transform* hand : {LeftHand.get(), RightHand.get()}) {
        engine::Transform* point = ClothPointOf(hand);
        if (!point || TempNode->childCount() == 0) continue;
        // Index 0 is right for both hands: when the first item leaves TempNode, the next one moves
        // up to that place.
        engine::Transform* item = TempNode->GetChild(0);
        item->SetParent(point, false);
        item->gameObject()->SetActive(true);
    }
}

void ExchangeSideController::ClearHands() {
    for (engine::Transform* hand : {LeftHand.get(), RightHand.get()}) {
        engine::Transform* point = ClothPointOf(hand);
        if (!point || point->childCount() == 0) continue;
        // Out of the hand at once, so the new item is the hand's only one.
        engine::GameObject* old = point->GetChild(0)->gameObject();
        old->transform()->SetParent(nullptr, true);
        old->SetActive(false);
        engine::Object::Destroy(old);
    }
}

void ExchangeSideController::CreateTryOnClothes() {
    ClearHands();
    const int a = CommonHelper::GetNoOwnSkin(false, true, nullptr);
    if (a == -1) {
        IsTryOnSkin = false;
        Recover();
        return;
    }
    // All cloths of the first suit are excluded from the second pick, so the hands differ where
    // possible. If only one suit is left, the second pick is -1 and both hands show the same
    // cloth.
    const std::vector<int> except = level::SuitCloths(a, "ExchangeSideController");
    const int b = level::SuitShownCloth(except);
    const int c = CommonHelper::GetNoOwnSkin(false, true, &except);
    CreateClothItem(LeftHand.get(), b);
    CreateClothItem(RightHand.get(), c == -1 ? b : level::SuitShownCloth(level::SuitCloths(c, "ExchangeSideController")));
}

void ExchangeSideController::CreateTryOnPets() {
    ClearHands();
    const int a = CommonHelper::GetNoOwnPet(nullptr);
    if (a == -1) {
        IsTryOnPet = false;
        Recover();
        return;
    }
    // Pets are excluded by their own id, with no suit step. With only pet 3 left, both hands get
    // pet 3.
    const std::vector<int> except{a};
    const int b = CommonHelper::GetNoOwnPet(&except);
    CreatePetItem(LeftHand.get(), a);
    CreatePetItem(RightHand.get(), b == -1 ? a : b);
}

void ExchangeSideController::CreateClothItem(engine::Transform* hand, int clothId) {
    const ClothTemplate* row = ClothTemplate::Tem(clothId);
    if (!row) {
        engine::Debug::LogWarning("ExchangeSideController: no ClothTemplate row " + std::to_string(clothId));
        return;
    }
    engine::GameObject* item = level::SpawnUnder(level::LoadTemplate("SceneObj/Clothes/" + row->Prefab), ClothPointOf(hand),
                                                 "try-on cloth");
    FinishItem(item, hand);
}

void ExchangeSideController::CreatePetItem(engine::Transform* hand, int petId) {
    const PetTemplate* row = PetTemplate::Tem(petId);
    if (!row) {
        engine::Debug::LogWarning("ExchangeSideController: no PetTemplate row " + std::to_string(petId));
        return;
    }
    engine::GameObject* item = level::SpawnUnder(level::LoadTemplate("Pet/" + row->Prefab), ClothPointOf(hand), "try-on pet");
    if (!item) return;
    // Without its animator, no animation moves the pet while it is held.
    if (auto* animator = item->GetComponent<engine::Animator>()) engine::Object::Destroy(animator);
    FinishItem(item, hand);
    engine::Transform* t = item->transform();
    // The half turn is multiplied on the right, so it is about the pet's own y axis and adds to
    // the rotation it already has. Scale is doubled likewise: 0.5 becomes 1.
    t->SetLocalRotation(t->localRotation() * engine::math::Euler(engine::Vector3(0, 180, 0)));
    t->SetLocalScale(t->localScale() * 2.f);
}

void ExchangeSideController::FinishItem(engine::GameObject* item, engine::Transform* hand) {
    if (!item) return;
    if (auto* pickup = item->GetComponent<ItemBaseController>()) {
        if (ItemNeedRotation) pickup->SetRotation();
        // Tells the pickup which hand holds it.
        pickup->ContainNode = hand->gameObject();
    }
    if (engine::Transform* effect = item->transform()->Find("Effect")) effect->gameObject()->SetActive(IsShowEffect);
}

void ExchangeSideController::Update() {
    RevealStep();
    if (!IsRot || !LeftHand || !RightHand) return;
    const float f = engine::Time::deltaTime() * RotSpeed;
    LeftHand->SetLocalRotation(StepRotation(LeftHand->localRotation(), RightTargetRot, f));
    RightHand->SetLocalRotation(StepRotation(RightHand->localRotation(), LeftTargetRot, f));
    // Each step covers only a share of the remaining angle, so the turn needs a cut-off: under 1
    // degree both hands snap to their exact targets and the stepping stops. The left hand decides
    // for both, as they use the same fraction every frame.
    if (AngleDegrees(LeftHand->localRotation(), RightTargetRot) < 1.f) {
        LeftHand->SetLocalRotation(glm::normalize(RightTargetRot));
        RightHand->SetLocalRotation(glm::normalize(LeftTargetRot));
        IsRot = false;
    }
}

void ExchangeSideController::CollisionEnterFunc(const engine::Collision&) {
    CommonHelper::PlayAudio("hit");
    ChangeState();
    CreateHitEffect();
}

// Negating w swaps the two targets' values: w parts of -a and a become a and -a, so each hand
// heads for the other side. A hit during a turn needs no wait; the hands simply turn back from
// where they are. The marks change at once, ahead of the hands.
void ExchangeSideController::ChangeState() {
    Flip();
    LeftTargetRot.w = -LeftTargetRot.w;
    RightTargetRot.w = -RightTargetRot.w;
    IsRot = true;
    ChangeMark();
}

void ExchangeSideController::ChangeMark() { SetMarks(GreenNode, RedNode, State == MarkState::Beneficial); }
