/*
 * Breaks the wall on a hit with a sound and an effect, then removes it. Unlike the glass box, it
 * does not pass the hit on to a base handler.
 */
#include "level/gears/GlassWallController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(GlassWallController, BaseController) {
    t.Field("Width", &GlassWallController::Width).Field("Height", &GlassWallController::Height);
}

void GlassWallController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::GlassWall;
}

void GlassWallController::CollisionEnterFunc(const engine::Collision&) {
    CommonHelper::PlayAudio("glass");
    level::SpawnAt(PreloadResourceData::GlassWallBrokenEffectPrefab, transform()->position(), "Particles/Ting01_T04");
    // Destroying the parent takes the wall's siblings along; without a parent only this object
    // goes.
    engine::Object::Destroy(ParentNode ? ParentNode->gameObject() : gameObject());
}
