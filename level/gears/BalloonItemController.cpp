/*
 * Bursts the balloon on a bag's hit and lets the item it carries fall. Awake takes the first child
 * of ClothPoint as that item, and the hit hands it to DropItem, which BalloonController shares.
 */
#include "level/gears/BalloonItemController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(BalloonItemController, NoncentralBaseController) {
    t.Field("Height", &BalloonItemController::Height)
        .Field("ItemPrefab", &BalloonItemController::ItemPrefab)
        .Field("IsShowEffect", &BalloonItemController::IsShowEffect);
}

void DropItem(engine::GameObject* item, int layer) {
    if (!item) return;
    item->SetLayer(layer);
    // Once detached, the item no longer depends on the balloon's parent, which callers destroy
    // right after this.
    item->transform()->SetParent(nullptr, true);
    if (auto* collider = item->GetComponent<engine::Collider>()) collider->isTrigger = false;
    auto* body = item->GetComponent<engine::Rigidbody>();
    // A body already on the item is reused, so the settings below apply whether or not its
    // template brought one.
    if (!body) body = item->AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    body->SetConstraints(static_cast<int>(engine::RigidbodyConstraints::FreezeRotation) |
                         static_cast<int>(engine::RigidbodyConstraints::FreezePositionX) |
                         static_cast<int>(engine::RigidbodyConstraints::FreezePositionZ));
}

void BalloonItemController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::ItemBalloon;
    ClothPoint = FindChild("ClothPoint");
    // An empty ClothPoint leaves ClothObj null; the balloon then still bursts but drops nothing.
    if (ClothPoint && ClothPoint->childCount() > 0) ClothObj = ClothPoint->GetChild(0)->gameObject();
}

void BalloonItemController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("hit");
    level::SpawnAt(PreloadResourceData::BalloonBrokenPrefab, transform()->position(), "Particles/Effect_Trap_10");
    if (ClothObj) {
        // Out of the balloon before it goes, so the item stays.
        if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
        DropItem(ClothObj.get(), 12);
    }
    // Without a parent node the gear removes itself.
    engine::Object::Destroy(ParentNode ? ParentNode->gameObject() : gameObject());
}
