/*
 * Moves a food item between two heights, easing toward TargetPos frame by frame. Awake reads from
 * the prefab whether the food is good, and DoChangeColor combines that with State to pick UpPos or
 * DownPos. A hit only changes the target through the toggle base; Update does the moving.
 */
#include "level/gears/LifterController.h"

#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "level/items/ItemBaseController.h"

ENGINE_REGISTER_COMPONENT(LifterController, ToggleGearController) {
    t.Field("FoodPrefab", &LifterController::FoodPrefab).Field("MoveSpeed", &LifterController::MoveSpeed);
}

namespace {
// The ChangeWeightNumber of the food component a template carries on its root (0 if none).
float FoodChange(const engine::Prefab* prefab) {
    if (!prefab) return 0;
    const engine::TypeInfo* food = engine::TypeRegistry::Of<FoodBaseController>();
    auto comps = prefab->root.find("components");
    if (comps == prefab->root.end() || !comps->is_array()) return 0;
    for (const auto& c : *comps) {
        const engine::TypeInfo* type = c.contains("type") && c["type"].is_string()
                                           ? engine::TypeRegistry::Find(c["type"].get<std::string>())
                                           : nullptr;
        if (!type || !type->IsA(food)) continue;
        auto fields = c.find("fields");
        if (fields != c.end() && fields->contains("ChangeWeightNumber") && (*fields)["ChangeWeightNumber"].is_number())
            return (*fields)["ChangeWeightNumber"].get<float>();
        // The first food component decides: without a numeric value it counts as 0, and later
        // components are not tried.
        return 0;
    }
    return 0;
}
}  // namespace

void LifterController::Awake() {
    BaseController::Awake();
    GearType = ::GearType::Lifter;
    FindMarks();
    UpPos = FindInParent("UpPos");
    DownPos = FindInParent("DownPos");
    // Zero counts as good, so a missing prefab or one without a food component does too. A change
    // of 3 gives true, -2 gives false.
    IsGoodItem = FoodChange(FoodPrefab.get()) >= 0;
    // Starts from the gear's own position because DoChangeColor replaces only y. It needs UpPos,
    // DownPos and IsGoodItem, so it runs after them, and the final SetPosition places the lifter
    // there without a visible slide.
    TargetPos = transform()->position();
    DoChangeColor();
    transform()->SetPosition(TargetPos);
}

void LifterController::Update() {
    RevealStep();
    const engine::Vector3 at = transform()->position();
    // Arrived (within a tenth of a millimetre), it stays put and the physics step leaves it alone.
    if (glm::distance(at, TargetPos) < 1e-4f) return;
    // The share of the remaining way covered this frame: 0.016 s at speed 10 gives 0.16. A 0.2 s
    // frame would give 2, and the clamp makes it land on the target instead of overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * MoveSpeed, 0.f, 1.f);
    transform()->SetPosition(glm::mix(at, TargetPos, t));
}

void LifterController::DoChangeColor() {
    engine::Transform* up = UpPos.get();
    engine::Transform* down = DownPos.get();
    // The harmful state raises good food and lowers bad food; the beneficial state does the
    // reverse. If the chosen node is missing, the height stays and only the marks change.
    if (State == MarkState::Harmful) {
        if (engine::Transform* to = IsGoodItem ? up : down) TargetPos.y = to->position().y;
        SetMarks(GreenNode, RedNode, false);
    } else if (State == MarkState::Beneficial) {
        if (engine::Transform* to = IsGoodItem ? down : up) TargetPos.y = to->position().y;
        SetMarks(GreenNode, RedNode, true);
    }
}
