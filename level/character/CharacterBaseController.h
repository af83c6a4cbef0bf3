#pragma once
// Base of both runners: walks forward, runs the per-frame order (the subclass's logic,
// then the timed buffs), keeps the runner's value, fires animator triggers under the
// heaven/hell rule, puts on outfits and pets, and dispatches pickup contacts.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "level/GameLogic.h"
#include "level/buffs/BuffBase.h"

namespace engine {
class Animator;
class Collider;
}
class BodyChangeHelper;
class FigureChangeHelper;
class PetController;
class ClothController;

class CharacterBaseController : public engine::Component {
public:
    engine::Ref<engine::Transform> PopcornNode;
    float CurrentFigureNumber = 1;
    float TargetFigureNumber = 1;
    float ChangeSpeed = 5;
    engine::Ref<engine::Transform> HandPoint;
    engine::Ref<engine::Animator> CharacterAnimator;
    engine::Ref<BodyChangeHelper> BodyChangeController;
    engine::Ref<FigureChangeHelper> FigureChangeController;
    engine::Ref<engine::Transform> RopeNode;
    engine::Ref<engine::Animator> RopeAnimator;
    std::vector<std::shared_ptr<BuffBase>> BuffList;
    engine::Ref<engine::Transform> ProgressNode;
    ::ControllerType ControllerType = ::ControllerType::Player;
    engine::Ref<engine::Transform> EffectNode;
    engine::Ref<engine::GameObject> HateEffect;
    engine::Ref<engine::GameObject> LoveEffect;
    engine::Ref<engine::GameObject> LoveBuffObj;
    engine::Ref<engine::GameObject> HateBuffObj;
    engine::Ref<engine::Transform> PetPointNode;
    engine::Ref<engine::Transform> Model;
    float CurrentSpeed = 0;  // units per second
    engine::Ref<engine::GameObject> HandBag;

    // --- lifecycle and the subclasses' hooks ---
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    virtual void SetFailedMove() {}
    virtual void AddBuff(std::shared_ptr<BuffBase> buff);
    virtual void UpdateLogic() {}
    virtual void OnSetStart();

    // --- value ---
    float GetWeight() const;
    void ChangeWeight(float change);
    int GetCurrentLoveIndex() const;

    // --- animation ---
    void SetTrigger(const std::string& name);
    void PlayLevelAnimationByIndex(int index, bool isSetTrigger);
    void Play(const std::string& state);
    void SetHateEffectVisible(bool visible);
    void SetLoveEffectVisible(bool visible);
    void SetRopeVisible(bool visible);
    void SetPopcornVisible(bool visible);
    void SetHandBagVisible(bool visible);

    // --- movement ---
    void RecoverSpeed();
    void ClearSpeed() { CurrentSpeed = 0; }
    void Move();
    void RiseTargetY(float localHeight);

    // --- pets and outfits ---
    void ChangePet(PetController& item);
    void ChangePetById(int id);
    void OnChangePet(int id);
    void ChangePetWithNpc(int id);
    void PetMove(float rotY);
    void PetToIdel();
    void PetMoveToTarget(float deltaX, float time);
    void ChangeCloth(ClothController& item);
    void ChangeClothBySuitId(int suitId);
    void RewardChangeCloth(const std::vector<int>& indexes);
    void CheckVibrate(float number) const;

    // --- buffs ---
    void UpdateBuff();
    void RemoveBuff(const std::shared_ptr<BuffBase>& buff);
    void ClearBuff();
    void ClearBuffWithoutOnEnd();
    BuffBase* GetBuffByType(BuffType type) const;
    int GetBuffCount() const { return static_cast<int>(BuffList.size()); }
    bool CheckCanChangeBehavier() const;
    bool CheckBuffReject(const std::vector<BuffType>& types) const;

    ::ControllerType GetControllerType() const { return ControllerType; }
    engine::Transform* GetEffectNode() const { return EffectNode.get(); }
    engine::Transform* GetProgressNode() const { return ProgressNode.get(); }
    bool IsPlayer() const { return ControllerType == ::ControllerType::Player; }
    // The pet shown on the runner (the first child of its pet point), or null.
    engine::GameObject* CurrentPet() const;

protected:
    // A child by path, or null with one logged line naming it and the runner.
    engine::Transform* FindChild(const std::string& path) const;
    engine::GameObject* FindChildObject(const std::string& path) const;
    // Reward and special levels: the hand bag is the scene object with the tag, hidden
    // until the runner walks (one line when the scene has none).
    void FindHandBag(const char* tag);

private:
    void HandleBuffPickup(engine::GameObject& other);
};
