/*
 * Checks that level content can name its components, fields and timeline clips, by looking each of
 * them up in the engine's registries. One test walks a table of component types and their fields
 * through the type registry; the other asks the playable registry for the result timeline's clips.
 * No scene is built, so a lost registration shows here by name and not as a level that loads
 * wrongly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/PlayableBehaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace {

// One row of the table: a component's registered name and the fields that must be found on it. An
// empty list checks the type alone.
struct Registered {
    const char* type;
    std::vector<const char*> fields;  // looked up through the type and its bases
};

// Content names these types and fields; a rename here breaks every scene that uses them.
const std::vector<Registered> kComponents = {
    {"GameLogic", {}},
    {"GuideController", {"Player", "Npc", "StartNode", "TargetNode"}},
    {"SpectatorController", {"Player"}},
    {"BackgroundChangeController", {}},
    {"ParticleAutoRemove", {"RemoveTime"}},
    {"AdjustPointController", {"AdjustPointNode"}},
    {"PlayerController", {"ChangeSpeed"}},
    {"NpcController", {"HitRateList"}},
    {"FigureChangeHelper", {"Owner", "CurrentFigureWeight"}},
    {"BodyChangeHelper", {"ChangeSkinList", "ClothNodeList"}},
    {"ChangeSkinController", {"CurrentGenderType"}},
    {"AllSkinChangeController", {}},
    {"BagController", {"RemoveTime", "OwnerType"}},
    {"ImmediatelyChangeWeight", {"ContainNode", "ChangeWeightNumber"}},
    {"GraduallyChangeWeight", {"Duration", "Interval", "RejectBuffTypeList", "BuffType", "ChangeWeightNumber"}},
    {"GraduallyShoot", {"Duration", "Interval"}},
    {"ClothController", {"SuitId", "ChangeWeightNumber"}},
    {"RewardClothController", {"ClothIndexs"}},
    {"PetController", {"PetId"}},
    {"CoinController", {"CoinNumber"}},
    {"BrokenController", {"Ani", "LoveAddCount"}},
    {"CharacterFlyController", {"FlyLocalHeight", "ChangeNeedRecover"}},
    {"MultipleController", {"Multiple"}},
    {"DoorController", {"State", "Stand", "NpcIgnore", "ForceHit", "RotSpeed"}},
    {"DryerController", {"State", "Stand"}},
    {"LifterController", {"FoodPrefab", "MoveSpeed", "Stand"}},
    {"HandrailController", {"Stand"}},
    {"TurntableController", {"FoodPrefab", "Stand", "State"}},
    {"GroupController", {"BeneficialFoodPrefab", "HarmfulFoodPrefab", "Stand"}},
    {"ExchangeSideController", {"IsTryOnSkin", "IsTryOnPet", "IsShowEffect", "ItemNeedRotation", "State"}},
    {"GlassBoxController", {"FoodPrefabList", "Stand"}},
    {"GlassWallController", {"Width", "Height"}},
    {"GlassMarkController", {}},
    {"ValveController", {"FoodPrefab", "Count"}},
    {"BalloonItemController", {"ItemPrefab", "Stand"}},
    {"BalloonController", {"Points"}},
    {"AerocraftController", {"DragPrefab", "CoinRate", "Points"}},
    {"ScenesApiManager", {}},
};

TEST(LevelRegistration, EveryLevelComponentAndItsContentFieldsAreRegistered) {
    for (const auto& r : kComponents) {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(r.type);
        // Ends the test at the first missing type, because info is read just below; the rows after
        // it are then not checked.
        ASSERT_NE(info, nullptr) << r.type;
        EXPECT_TRUE(info->isComponent) << r.type;
        // Being known by name is not enough: content also needs a function that creates the
        // component on an object.
        EXPECT_TRUE(info->createComponent) << r.type;
        // A missing field does not stop the loop, so one run reports them all as "type.field".
        for (const char* field : r.fields) EXPECT_NE(info->FindField(field), nullptr) << r.type << "." << field;
    }
}

TEST(LevelRegistration, ResultTimelineClipsAreRegisteredWithTheirFields) {
    // Clips have a registry of their own, and its entries lead to the type that holds the fields.
    const auto* playWin = engine::PlayableRegistry::Find("PlayWinAsset");
    ASSERT_NE(playWin, nullptr);
    EXPECT_NE(playWin->type->FindField("Result"), nullptr);
    // Only its presence matters here; no field is asked of it.
    EXPECT_NE(engine::PlayableRegistry::Find("OverLookAtAsset"), nullptr);
    const auto* trigger = engine::PlayableRegistry::Find("SetAniTriggerAsset");
    ASSERT_NE(trigger, nullptr);
    EXPECT_NE(trigger->type->FindField("IsPlayer"), nullptr);
    EXPECT_NE(trigger->type->FindField("TriggerName"), nullptr);
}

}  // namespace
