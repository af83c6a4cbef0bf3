#include "level/gears/DryerController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"

ENGINE_REGISTER_COMPONENT(DryerController, NoncentralBaseController) {
    t.Field("IsSkew", &DryerController::IsSkew).Field("GreenNode", &DryerController::GreenNode).Field("RedNode", &DryerController::RedNode);
}

void DryerController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Dryer;
    if (auto* t = FindChild("Green")) GreenNode = t->gameObject();
    if (auto* t = FindChild("Red")) RedNode = t->gameObject();
    if (auto* t = FindInParent("Trick")) TrickNode = t->gameObject();
}

void DryerController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    Flip();
    ChangeMark();
    CommonHelper::PlayAudio("hit");
    CreateHitEffect();
}

void DryerController::ChangeMark() {
    const bool good = State == MarkState::Beneficial;
    SetMarks(GreenNode, RedNode, good);
    if (TrickNode) TrickNode->SetActive(good);
}

void DryerController::ChangeState() {
    Flip();
    ChangeMark();
}
