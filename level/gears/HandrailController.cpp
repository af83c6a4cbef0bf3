#include "level/gears/HandrailController.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"

ENGINE_REGISTER_COMPONENT(HandrailController, NoncentralBaseController) {
    t.Field("GreenNode", &HandrailController::GreenNode)
        .Field("RedNode", &HandrailController::RedNode)
        .Field("RotSpeed", &HandrailController::RotSpeed);
}

namespace {
const engine::Quaternion kTurned(0, 0, -1, 0);  // 180 degrees about y (w, x, y, z)
const engine::Quaternion kRest(1, 0, 0, 0);
}  // namespace

void HandrailController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Handrail;
    RotNode = FindInParent("Pole");
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
    if (Stand == MarkStand::Npc) TargetRot = kTurned;
    else if (Stand == MarkStand::Player) TargetRot = kRest;
    else return;
    SnapRotationYW(RotNode.get(), TargetRot);
}

void HandrailController::Update() {
    RevealStep();
    if (RotNode) RotNode->SetLocalRotation(StepRotation(RotNode->localRotation(), TargetRot, engine::Time::deltaTime() * RotSpeed));
}

void HandrailController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("hit");
    ChangeState();
    CreateHitEffect();
}

void HandrailController::ChangeState() {
    if (Stand == MarkStand::Npc) {
        Stand = MarkStand::Player;
        TargetRot = kRest;
        SetMarks(GreenNode, RedNode, false);
    } else if (Stand == MarkStand::Player) {
        Stand = MarkStand::Npc;
        TargetRot = kTurned;
        SetMarks(GreenNode, RedNode, true);
    }
}
