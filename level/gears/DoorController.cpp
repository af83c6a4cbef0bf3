#include "level/gears/DoorController.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"

ENGINE_REGISTER_COMPONENT(DoorController, NoncentralBaseController) {
    t.Field("GreenNode", &DoorController::GreenNode)
        .Field("RedNode", &DoorController::RedNode)
        .Field("RotSpeed", &DoorController::RotSpeed);
}


void DoorController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Door;
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
    RotNode = FindInParent("DoorNode");
}

void DoorController::Start() {
    BaseController::Start();
    DoChangeColor();
    SnapRotationYW(RotNode.get(), TargetRot);
}

void DoorController::Update() {
    RevealStep();
    if (RotNode) RotNode->SetLocalRotation(StepRotation(RotNode->localRotation(), TargetRot, engine::Time::deltaTime() * RotSpeed));
}

void DoorController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("hit");
    Flip();
    DoChangeColor();
    CreateHitEffect();
}

void DoorController::DoChangeColor() {
    if (State == MarkState::Harmful) {
        TargetRot = engine::Quaternion(1, TargetRot.x, 0, TargetRot.z);
        SetMarks(GreenNode, RedNode, false);
    } else if (State == MarkState::Beneficial) {
        TargetRot = engine::Quaternion(0.7f, TargetRot.x, -0.7f, TargetRot.z);
        SetMarks(GreenNode, RedNode, true);
    }
}

void DoorController::DoChangeColorOverturn() {
    DoChangeColor();
    SetMarks(GreenNode, RedNode, State == MarkState::Harmful);
}

void DoorController::ChangeState() {
    Flip();
    DoChangeColor();
}

