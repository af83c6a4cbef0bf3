/*
 * Holds a pile of loose food behind a rail until a hit lets it out. ShowFunction spawns the items
 * and keeps their bodies in RigidList; the hit tilts the rail, switches off its colliders and
 * pushes those bodies. IsHit makes this happen once.
 */
#include "level/gears/ValveController.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "level/LevelObjects.h"

ENGINE_REGISTER_COMPONENT(ValveController, BaseController) {
    t.Field("FoodPrefab", &ValveController::FoodPrefab).Field("Count", &ValveController::Count).Field("IsHit", &ValveController::IsHit);
}

void ValveController::Awake() {
    // The valve sits one level deeper than other gears: its gear parent is its grandparent.
    engine::Transform* parent = transform()->parent();
    // Falls back to the parent, then to the valve itself, when the hierarchy is shallower.
    ParentNode = parent && parent->parent() ? parent->parent() : (parent ? parent : transform());
    GearType = ::GearType::Valve;
    RailNode = FindInParent("Rail");
    ObjectNode = FindInParent("ObjectNode");
}

void ValveController::ShowFunction() {
    const engine::Vector3 at = ObjectNode ? ObjectNode->position() : transform()->position();
    for (int i = 0; i < Count; ++i) {
        engine::GameObject* food = level::SpawnAt(FoodPrefab, at, "valve food");
        // All items come from one prefab, so a failed spawn ends the loop instead of being
        // repeated.
        if (!food) return;
        ReleaseFood(food, -1);
        // The body is fetched after ReleaseFood, which adds one where the prefab has none.
        RigidList.emplace_back(food->GetComponent<engine::Rigidbody>());
    }
}

void ValveController::CollisionEnterFunc(const engine::Collision&) {
    if (IsHit) return;
    CreateHitEffect();
    if (RailNode) {
        const engine::Vector3 e = RailNode->localEulerAngles();
        // Only x goes to 90 degrees; y and z keep their present angles.
        engine::tween::DOLocalRotate(RailNode.get(), engine::Vector3(90, e.y, e.z), 0.3f);
        for (const char* name : {"Model", "GameObject"}) {
            if (engine::Transform* part = RailNode->Find(name)) {
                // Switched off at once, while the rail still needs 0.3 s to tilt, so its colliders
                // do not hold back the food pushed below.
                if (auto* collider = part->GetComponent<engine::Collider>()) collider->SetEnabled(false);
            }
        }
    }
    IsHit = true;
    for (auto& body : RigidList) {
        // Items can disappear before the hit, so each handle is tested. The push is along x only.
        if (body) body->AddForce(engine::Vector3(1, 0, 0) * 200.f);
    }
}
