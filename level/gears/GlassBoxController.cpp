/*
 * Fills a glass box with food and lets a hit remove the box around it. ShowFunction spawns one
 * item per prefab, ReleaseFood turns each into a loose physics body, and FoodList remembers them
 * so that a mode change can hide them. The hit itself never touches the food: it has been free to
 * move since it was spawned.
 */
#include "level/gears/GlassBoxController.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/EventListenerManager.h"
#include "gamedata/PreloadResourceData.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(GlassBoxController, NoncentralBaseController) {
    t.Field("FoodPrefabList", &GlassBoxController::FoodPrefabList);
}

namespace {
constexpr int kReleasedFoodLayer = 18;
}

// Expects a non-null item and adds a Rigidbody if it has none. A negative layer keeps the item's
// own layer, which is how the valve calls it.
void ReleaseFood(engine::GameObject* food, int layer) {
    if (auto* collider = food->GetComponent<engine::Collider>()) collider->isTrigger = false;
    auto* body = food->GetComponent<engine::Rigidbody>();
    if (!body) body = food->AddComponent<engine::Rigidbody>();
    body->useGravity = true;
    body->isKinematic = false;
    if (layer >= 0) food->SetLayer(layer);
    // One random value serves all three axes, so the spin axis is the same diagonal for each item
    // and only the speed varies: 3 gives (3, 3, 3), about 5.2 in length.
    const float r = engine::Random::Range(1.f, 5.f);
    body->SetAngularVelocity(engine::Vector3(r, r, r));
}

void GlassBoxController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::GlassBox;
    ObjectNode = FindInParent("ObjectNode");
    EventListenerManager::RegisterEventListener(this, ConstantDefine::CHANGE_LEVEL,
                                                [this](LevelChangeType type) { OnChangeLevel(type); });
}

// The registered callback captures this, so it has to go before the gear does; a later event would
// otherwise reach a destroyed object.
void GlassBoxController::OnDestroy() { EventListenerManager::UnregisterEventListener(this, ConstantDefine::CHANGE_LEVEL); }

void GlassBoxController::ShowFunction() {
    const engine::Vector3 at = ObjectNode ? ObjectNode->position() : transform()->position();
    for (const auto& prefab : FoodPrefabList) {
        engine::GameObject* food = level::SpawnAt(prefab, at, "glass box food");
        // A failed spawn costs only that item; the remaining prefabs are still tried.
        if (!food) continue;
        ReleaseFood(food, kReleasedFoodLayer);
        FoodList.emplace_back(food);
    }
    // A box revealed after the heaven/hell choice follows the mode as well.
    if (GameLogic::CurrentLevelChangeType != LevelChangeType::Normal) OnChangeLevel(GameLogic::CurrentLevelChangeType);
}

// The mode is not looked at, so an event hides the food of a player-side box whatever its type.
// ShowFunction therefore filters out Normal before calling this.
void GlassBoxController::OnChangeLevel(LevelChangeType) {
    if (Stand != MarkStand::Player) return;
    for (auto& food : FoodList) {
        if (food) food->SetActive(false);
    }
}

void GlassBoxController::CollisionEnterFunc(const engine::Collision& collision) {
    NoncentralBaseController::CollisionEnterFunc(collision);
    CommonHelper::PlayAudio("glass");
    level::SpawnAt(PreloadResourceData::GlassBoxBrokenEffectPrefab, transform()->position(), "Particles/Effect_Trap_2");
    engine::Object::Destroy(gameObject());
}
