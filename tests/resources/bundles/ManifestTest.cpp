// Manifest lookups, unsafe names from manifests, load patterns and the packaged fallback.
#include <gtest/gtest.h>

#include "base/FileHelper.h"
#include "engine/scene/GameObject.h"
#include "resources/bundles/ResourcesManager.h"
#include "tests/resources/bundles/PackFixture.h"

namespace {

// Both bundles hold x/shared.json and the scene s/one.json, so the order of the results can be
// checked. p_a leaves out its Size and p_b its LoadOrder, to show the defaults.
const char* kManifest = R"({
  "Version": 3,
  "AssetBundles": {
    "p_a": {"AssetBundleName": "p_a", "Assets": ["x/icon.png.bytes", "x/door.prefab", "x/shared.json"], "Scenes": ["s/one.json"], "IsEmbeded": true, "LoadOrder": 2},
    "p_b": {"AssetBundleName": "p_b", "Assets": ["x/shared.json", "x/photo.jpg"], "Scenes": ["s/one.json"], "Crc": 3054}
  },
  "Scenes": {"One": {"SceneLevelName": "One", "ScenePath": "s/one.json"}}
})";

TEST(ResourcesManifestTest, LookupsFollowFileOrderAndExtensionSearch) {
    // The blank space around the text checks that the loader accepts it.
    auto m = ResourcesManifest::LoadContent(std::string("  \n") + kManifest + "\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->RawData.Version, 3u);
    // A bundle without a LoadOrder gets 255.
    EXPECT_EQ(m->Find("p_b")->LoadOrder, 255);
    EXPECT_TRUE(m->Find("p_b")->Assets.size() == 2 && m->Find("p_a")->Size == 0);
    // The checksum is printed in upper-case hex: 3054 is 11*256 + 14*16 + 14, hence BEE.
    EXPECT_EQ(m->Find("p_b")->ToString(), "\np_b\nSize:0\nCrc:BEE");

    // The lookup takes the name by reference and rewrites it to the one it matched, so each case
    // gives both the name asked for and the name expected back.
    struct Case {
        std::string asked, found;
        std::vector<std::string> bundles;
    };
    for (const Case& c : {Case{"x/shared.json", "x/shared.json", {"p_a", "p_b"}}, Case{"x/door", "x/door.prefab", {"p_a"}},
                          Case{"x/photo", "x/photo.jpg", {"p_b"}}, Case{"x/icon.png", "x/icon.png.bytes", {"p_a"}},
                          Case{"x/missing.webp", "x/missing.webp", {}}, Case{"x/none", "x/none", {}}}) {
        SCOPED_TRACE(c.asked);
        // A copy, because the case is const and the lookup writes to its argument.
        std::string asset = c.asked;
        auto names = m->GetAllAssetBundleName(asset);
        // An empty optional and an empty list count as the same here.
        EXPECT_EQ(names.value_or(std::vector<std::string>{}), c.bundles);
        // For example x/door comes back as x/door.prefab and x/icon.png as x/icon.png.bytes, while
        // a name without a match is left as it was.
        EXPECT_EQ(asset, c.found);
    }
    // The level name leads to s/one.json, which both bundles hold; the first in file order wins.
    EXPECT_EQ(m->GetAssetBundleNameBySceneLevelName("One").value_or(""), "p_a");
    EXPECT_EQ(m->GetSameLoadOrderAssetBundles(2, true), (std::vector<std::string>{"p_a", "p_a"}));
    // p_b is found through the default order, which its entry does not state.
    EXPECT_TRUE(m->GetSameLoadOrderAssetBundles(255, false) == std::vector<std::string>{"p_b"});
    // Bad or blank text gives an empty result, not an exception.
    EXPECT_FALSE(ResourcesManifest::LoadContent("not json"));
    EXPECT_FALSE(ResourcesManifest::LoadContent("  "));
}

TEST(ResourcesManifestTest, BundleNamesOutsideThePackFolderAreRefused) {
    // The cases climb with "..", start at the root, use backslashes, name a drive, and climb out
    // after an ordinary first folder.
    for (const std::string bad : {"../evil", "/abs/evil", "a\\..\\evil", "C:evil", "p/../../evil"}) {
        SCOPED_TRACE(bad);
        // The valid "ok" entry beside the bad one shows that only the bad entry is dropped and the
        // rest of the manifest still loads.
        engine::Json j = {{"Version", 1}, {"AssetBundles", {{bad, {{"AssetBundleName", bad}, {"Assets", {"x"}}}}, {"ok", {{"AssetBundleName", "ok"}}}}}};
        auto m = ResourcesManifest::LoadContent(j.dump());
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->Find(bad));
        EXPECT_TRUE(m->Find("ok"));
        std::string asset = "x";
        // Only the refused bundle lists "x", so the asset must have gone from the lookup together
        // with its bundle.
        EXPECT_FALSE(m->GetAllAssetBundleName(asset));
    }
    // The member name is safe but the name the copies use is not.
    auto m = ResourcesManifest::LoadContent(R"({"AssetBundles": {"fine": {"AssetBundleName": "../../escape"}}})");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->Find("fine"));
}

TEST(ResourcesManagerTest, PackagedPathsAndPatterns) {
    // Everything up to Assets/Resources/ is cut off, and so is the extension.
    EXPECT_EQ(ResourcesManager::ResourcePathOf("Assets/Resources/UI/Prefab/TapView.prefab"), "UI/Prefab/TapView");
    // A prefix with a backslash and a doubled slash are both accepted. Only the extension of the
    // last part goes; the dot in the folder x.y stays.
    EXPECT_EQ(ResourcesManager::ResourcePathOf("a\\Assets/Resources//x.y/z.json"), "x.y/z");
    // A path outside Assets/Resources comes back untouched, with its extra slash.
    EXPECT_EQ(ResourcesManager::ResourcePathOf("Assets/Game//clip"), "Assets/Game//clip");
    EXPECT_EQ(ResourcesManager::SUBGAME_RESOURCES_DIRECTORY, "Assets/Game//");
}

TEST_F(PackTest, UnlaunchedManagersFallThroughToPackagedResources) {
    // No manager is launched here, so the text can only come from the packaged resources.
    auto settings = ResourcesManager::Load<engine::TextAsset>("Assets/Resources/CryptSettings.json", false);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->text.empty());
    // The same path finds nothing under this pattern or the next, so the fallback depends on the
    // pattern in force.
    ResourcesManager::LoadPattern = std::make_shared<StreamingResourcesLoadPattern>();
    EXPECT_FALSE(ResourcesManager::Load<engine::TextAsset>("Assets/Resources/CryptSettings.json", false));
    ResourcesManager::LoadPattern = std::make_shared<AssetBundleLoadPattern>();
    EXPECT_FALSE(ResourcesManager::Load<engine::TextAsset>("Assets/Resources/CryptSettings.json", false));
}

TEST_F(PackTest, SubGamePathFallsBackToTheMainAppPack) {
    Ship(1, {{"Data/only_main.json", "{\"main\":1}"}});
    ASSERT_TRUE(LaunchMain()->IsReady);
    // The sub-game manager has no pack: its path is tried in the main app's folder.
    auto a = ResourcesManager::LoadByRelativePath<engine::TextAsset>("Data/only_main.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "{\"main\":1}");
    // The full path names the main app's folder itself and must reach the same asset as the
    // relative path above.
    auto b = ResourcesManager::Load<engine::TextAsset>("Assets/MainApp/Data/only_main.json", false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "{\"main\":1}");
}

TEST_F(PackTest, LocalBundleTemplateIsPlacedInTheScene) {
    // The object's name comes from the JSON inside the bundle, not from the bundle or the file, so
    // finding FromBundle proves that the template was read and placed.
    testsupport::WriteAll(dataDir / "local" / "thing",
                          engine::AssetBundle::Build("thing", {}, {{"assets/thing.json", R"({"name": "FromBundle"})"}}, {}));
    testsupport::WriteAll(dataDir / "local" / "junk", "not a bundle");
    // A bare component, needed only to run the coroutines.
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Component>();
    host->StartCoroutine(FileHelper::LoadAssetbundleFromLocal((dataDir / "local").string(), "thing"));
    // Started next to the good load, to show that one failure does not stop the other.
    host->StartCoroutine(FileHelper::LoadAssetbundleFromLocal((dataDir / "local").string(), "junk"));
    Step(5);
    EXPECT_TRUE(engine::GameObject::Find("FromBundle"));
    EXPECT_TRUE(logs.Contains("AssetBundle: bytes are not a bundle"));
    // Neither load may leave its bundle open, the successful one included.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
