/*
 * Caches the scenery roots, road pieces and gear-mark groups when the scene wakes, then swaps
 * their visibility once a mode is chosen. Awake fills the references and subscribes to
 * CHANGE_LEVEL, whose handler passes the chosen type to OnChangeLevel. OnDestroy drops the
 * subscription, because the registered lambda holds a raw this pointer.
 */
#include "level/BackgroundChangeController.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(BackgroundChangeController, engine::Component) {}

namespace {
// A missing parent gives null instead of a crash, and SetVisible later skips null nodes.
engine::Transform* Under(const char* parent, const char* child) {
    engine::GameObject* go = engine::GameObject::Find(parent);
    return go ? go->transform()->Find(child) : nullptr;
}
}  // namespace

void BackgroundChangeController::Awake() {
    PlayerRoadList.clear();
    for (engine::GameObject* road : engine::GameObject::FindGameObjectsWithTag("HideRoad")) PlayerRoadList.emplace_back(road);
    HeavenNode = Under("ChangeNode", "HeavenNode");
    HellNode = Under("ChangeNode", "HellNode");
    NormalNode = Under("ChangeNode", "NormalNode");
    DisplayGearNode = Under("PlayerMark", "DisplayMarks");
    HideGearNode = Under("PlayerMark", "HideMarks");
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_LEVEL,
                                                [this](LevelChangeType type) { OnChangeLevel(type); });
}

void BackgroundChangeController::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_LEVEL); }

void BackgroundChangeController::OnChangeLevel(LevelChangeType type) {
    // Disabling the component in the last step does not unsubscribe it, so this enabled check is
    // what makes a second CHANGE_LEVEL do nothing.
    if (!HideGearNode || !enabled()) return;
    if (type == LevelChangeType::Hell) level::SetVisible(HellNode.get(), true);
    else if (type == LevelChangeType::Heaven) level::SetVisible(HeavenNode.get(), true);
    for (auto& road : PlayerRoadList) level::SetVisible(road.get(), false);
    level::SetVisible(NormalNode.get(), false);
    level::SetVisible(HideGearNode.get(), false);
    level::SetVisible(DisplayGearNode.get(), true);
    SetEnabled(false);
}
