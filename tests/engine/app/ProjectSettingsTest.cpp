/*
 * Checks the layers, tags and collision pairs that project settings define, first with the
 * packaged settings and then with a faulty fixture. Switching the resource root reads the settings
 * found there, so a test changes the root and then asks LayerMask, Physics and ProjectSettings
 * what they hold. Faulty entries cost one log line each while the good ones still apply. A root
 * without settings returns everything to the built-in state.
 */
#include "engine/app/ProjectSettings.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Content.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using ProjectSettingsTest = testsupport::EngineTest;

TEST_F(ProjectSettingsTest, PackagedSettingsNameTheLayersAndTagsTheLevelsUse) {
    // The tap throw and the tutorial rely on these numbers.
    EXPECT_EQ(LayerMask::NameToLayer("GuideTarget"), 17);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // An unknown layer gives -1, so this also fails when the name is not defined.
    for (const char* layer : {"Barrier", "NoLogicBarrier", "GlassWall"}) EXPECT_GE(LayerMask::NameToLayer(layer), 8) << layer;
    // Masks out the bit of layer 17, so the numbers of the other three layers do not matter.
    EXPECT_EQ(LayerMask::GetMask({"Barrier", "NoLogicBarrier", "GlassWall", "GuideTarget"}) & (1 << 17), 1 << 17);
    for (const char* tag : {"Food", "Coin", "Bag", "HideRoad", "MainCamera", "Untagged"}) EXPECT_TRUE(ProjectSettings::IsTagDefined(tag)) << tag;
    EXPECT_FALSE(ProjectSettings::IsTagDefined("Gear"));
    EXPECT_EQ(logs.Count(LogType::Error), 0) << logs.Dump();
}

TEST_F(ProjectSettingsTest, FaultsAreOneLineEachAndTheGoodEntriesApply) {
    // Cleared before the switch of root, since the switch itself logs the faults.
    logs.Clear();
    UseResourceRoot(testsupport::Fixture("settings"));
    EXPECT_EQ(logs.Count(LogType::Error), 5) << logs.Dump();
    // Five fragments for five errors: each must turn up in exactly one line.
    for (const char* named : {"sortingLayers", "\"40\"", "\"Bags\" is layer 8", "Nowhere", "\"\""}) {
        EXPECT_EQ(logs.Count(named), 1) << named << "\n" << logs.Dump();
    }
    // The entry that clashes over "Bags" is refused, and the name keeps layer 8.
    EXPECT_EQ(LayerMask::NameToLayer("Bags"), 8);
    EXPECT_EQ(LayerMask::LayerToName(10), "");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 3));
    // Ignoring is set per pair: 8 with 9 does not make layer 8 ignore itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_TRUE(ProjectSettings::IsTagDefined("Coin"));
    // Once settings list tags, a tag outside the list is undefined, even one that the packaged
    // settings have.
    EXPECT_FALSE(ProjectSettings::IsTagDefined("Food"));

    // Content that gives an unlisted tag: one line, and the tag is still set.
    logs.Clear();
    GameObject* go = Content::InstantiateJson(Json::parse(R"({"name":"Thing","tag":"Food"})"), "thing.json");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(logs.Count(LogType::Error), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("\"Food\""));
    EXPECT_EQ(go->tag(), "Food");

    // Another root without settings: back to the built-in state.
    UseResourceRoot(testsupport::Fixture("anim"));
    EXPECT_EQ(LayerMask::NameToLayer("Bags"), -1);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // With no settings there is no tag list to check against, so any name passes.
    EXPECT_TRUE(ProjectSettings::IsTagDefined("Anything"));
}

}  // namespace
