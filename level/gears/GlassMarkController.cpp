/*
 * Swaps an intact pane for its break animation when a bag strikes it while GameLogic::GameToExtend
 * is set. Awake finds both nodes beside this object, and the collision handler toggles them. The
 * collision flag lives on the bag, not on the pane, so a bag marked by one pane passes the others
 * without breaking them while the flag stays set.
 */
#include "level/gears/GlassMarkController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "level/GameLogic.h"
#include "level/LevelObjects.h"
#include "level/character/BagController.h"

ENGINE_REGISTER_COMPONENT(GlassMarkController, engine::Component) {
    t.Field("GlassWallNode", &GlassMarkController::GlassWallNode).Field("BreakAniNode", &GlassMarkController::BreakAniNode);
}

void GlassMarkController::Awake() {
    engine::Transform* parent = transform()->parent();
    engine::Transform* wall = parent ? parent->Find("Ting_daoju_12_01") : nullptr;
    engine::Transform* breakAni = parent ? parent->Find("GlassBreak") : nullptr;
    if (!wall || !breakAni)
        engine::Debug::LogWarning("GlassMarkController: " + gameObject()->name() + " misses Ting_daoju_12_01 or GlassBreak beside it");
    // Assigned even when the lookup failed, so a value set earlier through the registered fields
    // is replaced by null.
    GlassWallNode = wall ? wall->gameObject() : nullptr;
    BreakAniNode = breakAni ? breakAni->gameObject() : nullptr;
}

void GlassMarkController::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Bag") || !GameLogic::GameToExtend) return;
    auto* bag = collision.gameObject->GetComponent<BagController>();
    if (!bag || bag->GetHaveCollision()) return;
    CommonHelper::PlayAudio("glass");
    bag->SetHaveCollision(true);
    // Every accepted bag breaks the glass, but the device vibrates only for the player's own.
    if (bag->GetOwnerType() == ControllerType::Player) CommonHelper::Vibrate(2);
    level::SetVisible(GlassWallNode.get(), false);
    level::SetVisible(BreakAniNode.get(), true);
    gameObject()->SetActive(false);
    // The effect sits half a unit from the pane's centre, toward smaller z.
    level::SpawnAt(PreloadResourceData::HitEffectPrefab, transform()->position() - engine::Vector3(0, 0, 0.5f),
                   "Particles/Effect_Hit");
}
