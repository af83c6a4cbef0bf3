#pragma once
// Base of every course gear: hidden (its parent scaled to zero) until the player's runner
// comes within ConstantDefine.ShowGearDistance in z (tested once a second), and the first
// hit of each bag routed to the gear's hit operation.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
struct Collision;
}

enum class GearType {
    Group = 0,
    Turntable = 1,
    GlassBox = 2,
    GlassWall = 3,
    Exchange = 4,
    Reward = 5,
    Door = 6,
    Lifter = 7,
    Dryer = 8,
    Valve = 9,
    Handrail = 10,
    ItemBalloon = 11,
};

// A gear's state for the runner on its side.
enum class MarkState {
    Beneficial = 0,  // shown green
    Harmful = 1,     // shown red
};

// The side a gear stands on.
enum class MarkStand { Player = 0, Npc = 1, Neutrality = 2 };

class BaseController : public engine::Component {
public:
    engine::Ref<engine::Transform> ParentNode;  // scaled to show or hide the gear
    ::GearType GearType = ::GearType::GlassBox;
    engine::Ref<engine::Transform> PlayerNode;
    float CurrentTime = 0;  // seconds toward the next reveal test
    bool IsShow = false;
    engine::Vector3 OriginScale{1, 1, 1};  // the parent's scale from the scene

    ::GearType GetGearType() const { return GearType; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    virtual void ShowFunction() {}
    virtual void CreateGearObject() {}
    virtual void ClearGearObject() {}
    virtual void CollisionEnterFunc(const engine::Collision& collision) {}

    // A child of the gear's parent by path, or null with one logged line naming it.
    engine::Transform* FindInParent(const char* path) const;
    // A child of the gear itself by path, or null with one logged line naming it.
    engine::Transform* FindChild(const char* path) const;

protected:
    // One reveal test a second while hidden.
    void RevealStep();
    // The common hit effect of the gears: the hit effect template at the gear's position
    // - (0, 0, 0.5).
    void CreateHitEffect() const;
};

class GearBaseController : public BaseController {
public:
    MarkState State = MarkState::Harmful;
    bool ItemNeedRotation = false;  // items the gear creates spin by their own animation
    bool NpcIgnore = false;         // the rival never targets it
    bool ForceHit = false;          // the rival targets it whatever its side and state

    void Flip() { State = State == MarkState::Beneficial ? MarkState::Harmful : MarkState::Beneficial; }
};

class NoncentralBaseController : public GearBaseController {
public:
    MarkStand Stand = MarkStand::Player;

    // Counts the player's hits by side (before the hit moves the gear).
    void CollisionEnterFunc(const engine::Collision& collision) override;
};

// Shows one of a gear's two marks.
void SetMarks(const engine::Ref<engine::GameObject>& green, const engine::Ref<engine::GameObject>& red, bool greenShown);
// Moves a rotation toward a target by a fraction; a target of all zeros (no rotation set)
// keeps the current rotation.
engine::Quaternion StepRotation(const engine::Quaternion& from, const engine::Quaternion& to, float fraction);
// Turns a node's local rotation toward a target by frame time x speed (null node: nothing).
void TurnToward(engine::Transform* node, const engine::Quaternion& target, float speed);
// Takes the target's y and w at once, x and z kept (normalised).
void SnapRotationYW(engine::Transform* node, const engine::Quaternion& target);
// Lets food a gear created fall free: solid collider, gravity, a random spin (layer < 0
// keeps the layer).
void ReleaseFood(engine::GameObject* food, int layer);
