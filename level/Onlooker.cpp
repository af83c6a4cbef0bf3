/*
 * Turns the object toward the player's runner every frame until OVER_LOOK_AT sets a flag that
 * Update checks.
 */
#include "level/Onlooker.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"

ENGINE_REGISTER_COMPONENT(SpectatorController, engine::Component) {
    t.Field("Player", &SpectatorController::Player).Field("IsOverLookAt", &SpectatorController::IsOverLookAt);
}

void SpectatorController::Awake() {
    if (engine::GameObject* player = engine::GameObject::Find("Player")) Player = player->transform();
    // The flag is never cleared here, so the object keeps its last facing from then on.
    EventListenerManager::RegisterEventListener(this, ConstantDefine::OVER_LOOK_AT, [this] { IsOverLookAt = true; });
}

void SpectatorController::Update() {
    if (!IsOverLookAt && Player) transform()->LookAt(Player->position());
}

void SpectatorController::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::OVER_LOOK_AT); }
