/*
 * Holds what both runners share: love or body weight, animation, movement, pets, outfits, buffs
 * and pickups. Awake looks up the child nodes for the level kind, START_GAME sets the speed, and
 * each frame of play runs the subclass logic and then the buffs. Trigger contacts are sorted by
 * tag and feed the value, outfit, pet or buff methods. Weight levels work through
 * BodyChangeController and normal levels through FigureChangeController; the other one stays null,
 * which is why both are checked before use.
 */
#include "level/character/CharacterBaseController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/tables/ClothTemplate.h"
#include "gamedata/tables/PetTemplate.h"
#include "level/LevelObjects.h"
#include "level/character/BodyChangeHelper.h"
#include "level/character/FigureChangeHelper.h"
#include "level/items/BrokenController.h"
#include "level/items/BuffBaseController.h"
#include "level/items/ClothController.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(CharacterBaseController, engine::Component) {
    t.Field("CurrentFigureNumber", &CharacterBaseController::CurrentFigureNumber)
        .Field("TargetFigureNumber", &CharacterBaseController::TargetFigureNumber)
        .Field("ChangeSpeed", &CharacterBaseController::ChangeSpeed);
}

namespace {
const char* const kPopcornPath =
    "Model/Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm/"
    "Bip001 L Forearm/Bip001 L Hand/point_hand_l/Popcorn";

// True for every change type except Normal.
bool ModeOn() { return GameLogic::CurrentLevelChangeType != LevelChangeType::Normal; }
}  // namespace

// Logs a missing child and returns null instead of stopping, so the stored nodes can be null and
// need a check before use.
Transform* CharacterBaseController::FindChild(const std::string& path) const {
    Transform* t = transform()->Find(path);
    if (!t) engine::Debug::LogWarning("CharacterBaseController: " + gameObject()->name() + " has no child " + path);
    return t;
}

GameObject* CharacterBaseController::FindChildObject(const std::string& path) const {
    Transform* t = FindChild(path);
    return t ? t->gameObject() : nullptr;
}

// Finds the bag by tag, not by child path, and hides it until OnSetStart shows it.
void CharacterBaseController::FindHandBag(const char* tag) {
    if (!GameLogic::IsWeightLevel()) return;
    HandBag = GameObject::FindWithTag(tag);
    if (!HandBag) engine::Debug::LogWarning(std::string(IsPlayer() ? "PlayerController" : "NpcController") + ": no object tagged " + tag);
    SetHandBagVisible(false);
}

// Sets up one of two node sets. In weight levels the effect, vehicle and pet nodes stay null; in
// normal levels the rope and popcorn do.
void CharacterBaseController::Awake() {
    Model = FindChild("Model");
    if (GameLogic::IsWeightLevel()) {
        if (Model) BodyChangeController = Model->GetComponent<BodyChangeHelper>();
        if (!BodyChangeController) engine::Debug::LogWarning("CharacterBaseController: " + gameObject()->name() + " has no BodyChangeHelper on Model");
        RopeNode = FindChild("Rope");
        if (RopeNode) {
            RopeAnimator = RopeNode->GetComponent<engine::Animator>();
            RopeNode->gameObject()->SetActive(false);
        }
        PopcornNode = FindChild(kPopcornPath);
        // Puts the starting weight on the meshes, so the model matches the value before the first
        // change.
        if (BodyChangeController) BodyChangeController->RefreshWeight();
    } else {
        if (Model) FigureChangeController = Model->GetComponent<FigureChangeHelper>();
        if (!FigureChangeController) engine::Debug::LogWarning("CharacterBaseController: " + gameObject()->name() + " has no FigureChangeHelper on Model");
    }
    HandPoint = FindChild("HandPoint");
    ProgressNode = FindChild("ProgressNode");
    if (Model) CharacterAnimator = Model->GetComponent<engine::Animator>();
    // Both callbacks capture this; OnDestroy must unregister the same two events.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::START_GAME, [this] { OnSetStart(); });
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_PET, [this](int id) { OnChangePet(id); });
    if (!GameLogic::IsWeightLevel()) {
        EffectNode = FindChild("EffectNode");
        HateEffect = FindChildObject("EffectNode/Hate");
        LoveEffect = FindChildObject("EffectNode/Love");
        LoveBuffObj = FindChildObject("Car");
        HateBuffObj = FindChildObject("Bike");
        PetPointNode = FindChild("PetPoint");
    }
}

void CharacterBaseController::OnDestroy() {
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::START_GAME);
    EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_PET);
}

void CharacterBaseController::Update() {
    // Buff time stands still before the start and once the result phase begins, because UpdateBuff
    // is behind this check too.
    if (!GameLogic::GameToStart || GameLogic::GameToResult) return;
    UpdateLogic();
    UpdateBuff();
}

// --- value ---

float CharacterBaseController::GetWeight() const {
    // Without its helper component a runner reports a value of 0.
    if (GameLogic::IsWeightLevel()) return BodyChangeController ? BodyChangeController->CurrentFigureWeight : 0.f;
    return FigureChangeController ? FigureChangeController->CurrentFigureWeight : 0.f;
}

void CharacterBaseController::ChangeWeight(float change) {
    if (GameLogic::IsWeightLevel()) {
        if (BodyChangeController) BodyChangeController->ChangeWeight(change);
        // Among weight levels only special ones announce the new value; elsewhere just the meshes
        // change.
        if (GameLogic::IsSpecialLevel)
            EventListenerManager::SendEvent(ConstantDefine::REFRESH_LOVE, ControllerType, GetWeight());
        return;
    }
    // The value is changed first, so the event carries the new total and not the difference.
    if (FigureChangeController) FigureChangeController->ChangeWeight(change);
    EventListenerManager::SendEvent(ConstantDefine::REFRESH_LOVE, ControllerType, GetWeight());
}

// Weight levels have no FigureChangeController, so the index is 0 there.
int CharacterBaseController::GetCurrentLoveIndex() const {
    return FigureChangeController ? FigureChangeController->CurrentLoveIndex : 0;
}

// --- animation ---

void CharacterBaseController::SetTrigger(const std::string& name) {
    if (!CharacterAnimator) return;
    // While a mode is on, the player's triggers are held back until the result phase, so pickups
    // and buffs cannot break the mode's own animation. Other runners are not held back.
    if (GameLogic::GameToResult || !IsPlayer() || !ModeOn()) CharacterAnimator->SetTrigger(name);
}

// The index counts from 0 and the animator names from 1: index 4 fires To5 or plays Action_5.
void CharacterBaseController::PlayLevelAnimationByIndex(int index, bool isSetTrigger) {
    if (IsPlayer() && ModeOn()) return;
    if (!CharacterAnimator) return;
    if (isSetTrigger) CharacterAnimator->SetTrigger("To" + std::to_string(index + 1));
    else CharacterAnimator->Play("Action_" + std::to_string(index + 1));
}

void CharacterBaseController::Play(const std::string& state) {
    if (CharacterAnimator) CharacterAnimator->Play(state);
}

void CharacterBaseController::SetHateEffectVisible(bool visible) {
    level::SetVisible(HateEffect.get(), visible);
    level::SetVisible(HateBuffObj.get(), visible);
}

void CharacterBaseController::SetLoveEffectVisible(bool visible) {
    level::SetVisible(LoveEffect.get(), visible);
    level::SetVisible(LoveBuffObj.get(), visible);
}

void CharacterBaseController::SetRopeVisible(bool visible) {
    if (visible) {
        level::SetVisible(RopeNode.get(), true);
        if (RopeAnimator) RopeAnimator->SetTrigger("ToJump");
    } else {
        // The two branches use opposite orders, so the rope is visible whenever its animator
        // receives a trigger.
        if (RopeAnimator) RopeAnimator->SetTrigger("Restore");
        level::SetVisible(RopeNode.get(), false);
    }
}

void CharacterBaseController::SetPopcornVisible(bool visible) { level::SetVisible(PopcornNode.get(), visible); }

void CharacterBaseController::SetHandBagVisible(bool visible) { level::SetVisible(HandBag.get(), visible); }

// --- movement ---

void CharacterBaseController::RecoverSpeed() { CurrentSpeed = GameLogic::MoveSpeed; }

void CharacterBaseController::Move() {
    Transform* t = transform();
    // Scaled by frame time to stay independent of the frame rate: speed 6 over a 0.02 s frame
    // moves 0.12 units.
    t->SetPosition(t->position() + t->forward() * (CurrentSpeed * engine::Time::deltaTime()));
}

void CharacterBaseController::OnSetStart() {
    RecoverSpeed();
    if (GameLogic::IsWeightLevel()) {
        SetTrigger("RestoreWalk");
        SetHandBagVisible(true);
    } else {
        // To5 is the pose PlayLevelAnimationByIndex uses for love index 4.
        SetTrigger("To5");
        PetMove(0);
    }
}

void CharacterBaseController::RiseTargetY(float localHeight) {
    // Body-weight levels keep no love index: the lift happens, no pose is restored after it.
    const int index = FigureChangeController ? FigureChangeController->CurrentLoveIndex : -1;
    // The index was read before the lift, so landing restores the pose from take-off even if the
    // love value changed in the air.
    SetTrigger("Fly");
    if (localHeight < 0 && GameLogic::ChangeNeedRecover) GameLogic::ChangeNeedRecover = false;
    // The runner may be gone when the tween ends, so the callback holds a Ref and tests it before
    // use.
    engine::tween::DOLocalMoveY(transform(), localHeight, ConstantDefine::FlyTime).OnComplete([self = engine::Ref<CharacterBaseController>(this), index] {
        if (self && index >= 0) self->PlayLevelAnimationByIndex(index, true);
    });
}

// --- pets and outfits ---

GameObject* CharacterBaseController::CurrentPet() const {
    // The pet is the first child of PetPoint; no node or no child means no pet.
    if (!PetPointNode || PetPointNode->childCount() == 0) return nullptr;
    return PetPointNode->GetChild(0)->gameObject();
}

void CharacterBaseController::ChangePet(PetController& item) {
    item.SetContainNodeVisible(false);
    ChangePetById(item.PetId);
}

// Checks the table row first, then the mode, and only then records a try-on and creates the pet,
// so a refused change leaves no try-on behind.
void CharacterBaseController::ChangePetById(int id) {
    const PetTemplate* row = PetTemplate::Tem(id);
    if (!row) {
        engine::Debug::LogWarning("CharacterBaseController: no PetTemplate row " + std::to_string(id));
        return;
    }
    if (IsPlayer() && ModeOn()) return;  // outfit and pet changes are blocked in a heaven/hell mode
    // Pets with GetWay 0 are not recorded as try-ons, nor is anything an npc picks up.
    if (row->GetWay != 0 && IsPlayer()) GameLogic::TryOnPetId = id;
    GameObject* pet = CommonHelper::CreatePet(id, PetPointNode.get(), false);
    if (pet) {
        if (auto* ani = pet->GetComponentInChildren<engine::Animator>(true)) ani->SetTrigger("ToWalk");
    }
}

// Both runners receive CHANGE_PET, but only the player's reacts; ChangePetWithNpc is the
// counterpart for the rival.
void CharacterBaseController::OnChangePet(int id) {
    if (IsPlayer()) CommonHelper::CreatePet(id, PetPointNode.get(), false);
}

void CharacterBaseController::ChangePetWithNpc(int id) {
    if (!IsPlayer()) CommonHelper::CreatePet(id, PetPointNode.get(), false);
}

void CharacterBaseController::PetMove(float rotY) {
    if (GameLogic::IsWeightLevel()) return;
    GameObject* pet = CurrentPet();
    if (!pet) return;
    Vector3 e = pet->transform()->localEulerAngles();
    // Only the turn around y is replaced; the pet keeps its x and z angles.
    pet->transform()->SetLocalEulerAngles(Vector3(e.x, rotY, e.z));
    if (auto* ani = pet->GetComponentInChildren<engine::Animator>(true)) ani->SetTrigger("ToWalk");
}

void CharacterBaseController::PetToIdel() {
    if (GameLogic::IsWeightLevel()) return;
    GameObject* pet = CurrentPet();
    if (!pet) return;
    if (auto* ani = pet->GetComponentInChildren<engine::Animator>(true)) ani->SetTrigger("ToIdle");
}

void CharacterBaseController::PetMoveToTarget(float deltaX, float time) {
    GameObject* pet = CurrentPet();
    if (!pet) return;
    // The distance is relative to the pet's present world position: from x 1 a deltaX of 2 ends at
    // x 3.
    engine::tween::DOMoveX(pet->transform(), pet->transform()->position().x + deltaX, time).SetEase(engine::tween::Ease::Linear);
}

void CharacterBaseController::ChangeCloth(ClothController& item) {
    item.SetContainNodeVisible(false);
    ChangeWeight(item.ChangeWeightNumber);
    ChangeClothBySuitId(item.SuitId);
}

void CharacterBaseController::ChangeClothBySuitId(int suitId) {
    if (GameLogic::IsWeightLevel()) return;
    // Only what the player's runner visibly puts on counts as a try-on.
    const bool visible = IsPlayer() && !ModeOn();
    // A suit consists of several cloth rows. One row with a GetWay other than 0 is enough to
    // record the try-on, and what is stored is the suit id, not the cloth id.
    for (int id : level::SuitCloths(suitId, "CharacterBaseController")) {
        const ClothTemplate* cloth = ClothTemplate::Tem(id);
        if (cloth && cloth->GetWay != 0 && visible) GameLogic::TryOnSkinId = suitId;
        if (FigureChangeController) FigureChangeController->ChangeCloth(id, false);
    }
}

void CharacterBaseController::RewardChangeCloth(const std::vector<int>& indexes) {
    if (BodyChangeController) BodyChangeController->ChangeCloth(indexes);
}

void CharacterBaseController::CheckVibrate(float number) const {
    // Zero counts as a gain here.
    if (IsPlayer()) CommonHelper::Vibrate(number >= 0 ? 2 : 3);
}

// --- buffs ---

void CharacterBaseController::AddBuff(std::shared_ptr<BuffBase> buff) {
    if (!buff) return;
    // The buff starts before it joins the list, so a search by type during OnStart does not find
    // it yet.
    buff->OnStart({});
    BuffList.push_back(std::move(buff));
}

void CharacterBaseController::UpdateBuff() {
    // Runs backwards so that removing entry i does not shift the entries still to be visited.
    for (int i = static_cast<int>(BuffList.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(BuffList.size())) continue;  // a tick cleared the list
        // This copy keeps the buff alive if its own tick clears the list.
        std::shared_ptr<BuffBase> buff = BuffList[i];
        // Expiry is noticed on the next pass, so OnEnd runs one update after the buff marked
        // itself.
        if (buff->CanRemove) RemoveBuff(buff);
        else buff->OnUpdate({});
    }
}

void CharacterBaseController::RemoveBuff(const std::shared_ptr<BuffBase>& buff) {
    // The argument may refer to an entry of BuffList itself, which the erase below changes; the
    // copy keeps the buff valid through OnEnd and the erase.
    std::shared_ptr<BuffBase> keep = buff;
    keep->OnEnd({});
    std::erase(BuffList, keep);
}

void CharacterBaseController::ClearBuff() {
    std::vector<std::shared_ptr<BuffBase>> buffs;
    // The list is emptied before any OnEnd runs, so code called from there sees no running buffs
    // and cannot disturb this loop. Buffs end newest first.
    buffs.swap(BuffList);
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnEnd({});
}

// OnEnd does run here, but with true as its argument. ChangeWeight takes that as a mode change: it
// still hides its effects and stops its sounds, but does not restore the walking pose in normal
// levels.
void CharacterBaseController::ClearBuffWithoutOnEnd() {
    std::vector<std::shared_ptr<BuffBase>> buffs;
    buffs.swap(BuffList);
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnEnd(engine::Args::Of(true));
}

// Returns the first match or null. The list owns the buff, so the pointer must not be kept after
// the buff is removed.
BuffBase* CharacterBaseController::GetBuffByType(BuffType type) const {
    for (const auto& b : BuffList) {
        if (b->BuffType == type) return b.get();
    }
    return nullptr;
}

// False while a weight buff runs. LoveGrow counts as well, because it carries the GainWeight type.
bool CharacterBaseController::CheckCanChangeBehavier() const {
    return !GetBuffByType(BuffType::GainWeight) && !GetBuffByType(BuffType::LostWeight);
}

// True as soon as one running buff has a listed type; an empty list rejects nothing.
bool CharacterBaseController::CheckBuffReject(const std::vector<BuffType>& types) const {
    for (const auto& b : BuffList) {
        for (BuffType t : types) {
            if (b->BuffType == t) return true;
        }
    }
    return false;
}

// --- pickups ---

namespace {
Vector3 Above(const GameObject& obj) { return obj.transform()->position() + Vector3(0, 0.5f, 0); }

// The tag picks the branch and the component carries its numbers. A mismatch is logged and gives
// null, so callers check before use.
template <class T>
T* Need(GameObject& obj, const char* tag) {
    T* c = obj.GetComponent<T>();
    if (!c) engine::Debug::LogWarning(std::string("CharacterBaseController: ") + tag + " object " + obj.name() + " has no pickup component");
    return c;
}
}  // namespace

void CharacterBaseController::OnTriggerEnter(engine::Collider& other) {
    // After the result is decided, contacts count only during the extend run.
    if (GameLogic::GameToResult && !GameLogic::GameToExtend) return;
    GameObject& go = *other.gameObject();
    const std::string& tag = go.tag();
    const bool player = IsPlayer();
    if (tag == "Food") {
        auto* food = Need<FoodBaseController>(go, "Food");
        if (!food) return;
        if (player) CommonHelper::PlayAudio("item");
        ChangeWeight(food->ChangeWeightNumber);
        level::SpawnAt(PreloadResourceData::EatFoodEffectPrefab, Above(go), "Particles/Effect_Eat");
        food->SetContainNodeVisible(false);
        engine::Object::Destroy(&go);
        CheckVibrate(food->ChangeWeightNumber);
    } else if (tag == "Buff") {
        level::SpawnAt(PreloadResourceData::EatFoodEffectPrefab, Above(go), "Particles/Effect_Eat");
        if (auto* item = go.GetComponent<ItemBaseController>()) item->SetContainNodeVisible(false);
        // The object is still handed to HandleBuffPickup after this call, and other branches read
        // their component after it too, so they depend on Destroy taking effect later.
        engine::Object::Destroy(&go);
        HandleBuffPickup(go);
    } else if (tag == "Cloth") {
        auto* cloth = Need<ClothController>(go, "Cloth");
        if (!cloth) return;
        if (player) CommonHelper::PlayAudio("item");
        ChangeCloth(*cloth);
        engine::Object::Destroy(&go);
        CheckVibrate(cloth->ChangeWeightNumber);
    } else if (tag == "RewardCloth") {
        auto* cloth = Need<RewardClothController>(go, "RewardCloth");
        if (!cloth) return;
        if (player) CommonHelper::PlayAudio("item");
        // The weight number of a reward cloth only chooses the vibration below; the body weight is
        // not changed.
        if (BodyChangeController) BodyChangeController->ChangeCloth(cloth->ClothIndexs);
        cloth->SetContainNodeVisible(false);
        CheckVibrate(cloth->ChangeWeightNumber);
        engine::Object::Destroy(&go);
    } else if (tag == "Pet") {
        auto* pet = Need<PetController>(go, "Pet");
        if (!pet) return;
        if (player) CommonHelper::PlayAudio("item");
        ChangePet(*pet);
        engine::Object::Destroy(&go);
        if (player) CommonHelper::Vibrate(2);
    } else if (tag == "Coin") {
        auto* coin = Need<CoinController>(go, "Coin");
        if (!coin) return;
        if (player) CommonHelper::PlayAudio("gold");
        GameLogic::CurrentLevelAddCoinCount += coin->CoinNumber;
        level::SpawnAt(PreloadResourceData::EatFoodEffectPrefab, Above(go), "Particles/Effect_Eat");
        EventListenerManager::SendEvent(ConstantDefine::LEVEL_CHANGE_COIN, go.transform()->position(), coin->CoinNumber);
        // Switched off at once so the coin cannot be collected again before its object is gone.
        other.SetEnabled(false);
        engine::Object::Destroy(&go);
        if (player) CommonHelper::Vibrate(2);
    } else if (tag == "Door" || tag == "Pole") {
        // Doors and poles are not destroyed here; Broken receives the runner and handles the rest.
        if (auto* broken = Need<BrokenController>(go, tag.c_str())) broken->Broken(*this);
        if (player) CommonHelper::Vibrate(3);
    } else if (tag == "Wind") {
        auto* wind = Need<CharacterFlyController>(go, "Wind");
        // Comes before the null check, so a wind object without its component disappears too.
        engine::Object::Destroy(&go);
        if (!wind) return;
        RiseTargetY(wind->FlyLocalHeight);
        // The flag is about the player's runner: the rival's lifts must not lower or strand it.
        if (player) GameLogic::ChangeNeedRecover = wind->ChangeNeedRecover;
        if (player) CommonHelper::Vibrate(2);
    } else if (tag == "ClearBuff") {
        engine::Object::Destroy(&go);
        ClearBuff();
    } else if (tag == "Multiple") {
        // Each mark overwrites the last: passing 2 and then 3 leaves 3.
        if (auto* multiple = Need<MultipleController>(go, "Multiple")) GameLogic::ExtendMultiple = multiple->Multiple;
        engine::Object::Destroy(&go);
    } else if (tag == "GlassMark") {
        // Ends the extend run. Buffs are cleared first because their OnEnd can fire a walking
        // trigger, which must not come after ToWin. With GameToExtend off, later contacts are
        // ignored while the result flag is set.
        ClearBuff();
        GameLogic::GameToExtend = false;
        SetTrigger("ToWin");
        if (Transform* timeline = transform()->Find("ExtendResultTimeline")) {
            if (auto* director = timeline->GetComponent<engine::PlayableDirector>()) director->Play();
        }
        // The delay gives the win pose and the timeline two seconds before the window opens.
        engine::tween::DelayedCall(this, 2.f, [] { GameLogic::OpenResultWindow(true); });
    }
}

// The caller has already used up the object, so every early return means the pickup is gone
// without starting a new buff.
void CharacterBaseController::HandleBuffPickup(GameObject& go) {
    if (IsPlayer() && ModeOn()) return;  // used up, no effect
    auto* pickup = go.GetComponent<BuffBaseController>();
    if (!pickup) {
        engine::Debug::LogWarning("CharacterBaseController: Buff object " + go.name() + " has no pickup component");
        return;
    }
    const BuffType type = pickup->BuffType;
    if (BuffBase* running = GetBuffByType(type)) {
        // A second pickup of the same type restarts the running buff instead of stacking, and its
        // own numbers are ignored: a 3 s buff with 1 s left goes back to 3 s even if the new
        // pickup says 5. This is tested before the reject list.
        running->OnReset();
        return;
    }
    if (CheckBuffReject(pickup->RejectBuffTypeList)) return;
    if (type == BuffType::GainWeight || type == BuffType::LostWeight) {
        auto* gradual = dynamic_cast<GraduallyChangeWeight*>(pickup);
        if (!gradual) return;
        // The leading colons are needed because the method ChangeWeight hides the class name here.
        // The buff takes its type from the sign of the number, so that sign has to agree with the
        // pickup's type for the search above to find it again.
        AddBuff(std::make_shared<::ChangeWeight>(this, pickup->Duration, pickup->Interval, gradual->ChangeWeightNumber));
    } else if (type == BuffType::GraduallyShoot) {
        if (!dynamic_cast<GraduallyShoot*>(pickup)) return;
        AddBuff(std::make_shared<ShootBuff>(this, pickup->Duration, pickup->Interval));
    }
}
