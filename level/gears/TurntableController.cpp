#include "level/gears/TurntableController.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"

ENGINE_REGISTER_COMPONENT(TurntableController, NoncentralBaseController) {
    t.Field("FoodPrefab", &TurntableController::FoodPrefab)
        .Field("RotOffsetY", &TurntableController::RotOffsetY)
        .Field("IsShowEffect", &TurntableController::IsShowEffect)
        .Field("GreenNode", &TurntableController::GreenNode)
        .Field("RedNode", &TurntableController::RedNode)
        .Field("RotSpeed", &TurntableController::RotSpeed);
}

namespace {
const engine::Quaternion kTurned(0, 0, -1, 0);  // 180 degrees about y (w, x, y, z)
const engine::Quaternion kRest(1, 0, 0, 0);
}  // namespace

void TurntableController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Turntable;
    RotNode = FindInParent("Cylinder");
    FoodNode = FindInParent("Cylinder/FoodNode");
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
    if (Stand == MarkStand::Npc) TargetRot = kTurned;
    else if (Stand == MarkStand::Player) TargetRot = kRest;
    else return;
    SnapRotationYW(RotNode.get(), TargetRot);
}

void TurntableController::Update() {
    RevealStep();
    if (RotNode) RotNode->SetLocalRotation(StepRotation(RotNode->localRotation(), TargetRot, engine::Time::deltaTime() * RotSpeed));
}

void TurntableController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("hit");
    ChangeState();
    CreateHitEffect();
}

void TurntableController::ChangeState() {
    if (Stand == MarkStand::Player) {
        Stand = MarkStand::Npc;
        TargetRot = kTurned;
    } else if (Stand == MarkStand::Npc) {
        Stand = MarkStand::Player;
        TargetRot = kRest;
    }
    ChangeMark();
}

void TurntableController::ChangeMark() {
    const bool green = State == MarkState::Harmful ? Stand != MarkStand::Player : Stand == MarkStand::Player;
    SetMarks(GreenNode, RedNode, green);
}
