// Launch and first-run copy of a pack, and loading from its bundles.
#include <gtest/gtest.h>

#include "base/Platform.h"
#include "base/SettingReader.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/resources/bundles/PackFixture.h"

namespace fs = std::filesystem;

namespace {

// Puts packs in the packaged folder, launches the manager and checks what was installed, which
// version is served and which error a broken pack gives. This map is the version 1 content; tests
// for version 2 copy it and change the number inside TapView.json, so the text read back tells
// which version was loaded. Installed files and PlayerPrefs carry over from one launch to the next
// within a test, and several tests launch twice to use that. The later tests cover sub-games,
// network waits and the cache clear.
const std::map<std::string, std::string> kV1 = {
    {"UI/Prefab/TapView.json", "{\"v\":1}"},
    {"UI/icon.png.bytes", "PNG1"},
    {"Scenes/Level1.json", "{\"objects\":[]}"},
};

// Turns a failed load into a marker text, so a missing asset shows up as a readable mismatch
// instead of a null dereference.
std::string Text(AssetBundleManager* m, const std::string& path) {
    auto a = m->LoadAsset<engine::TextAsset>(path);
    return a ? a->text : std::string("<none>");
}

TEST_F(PackTest, PackRootsFollowThePlatformRootsOnFirstUseAndAreKept) {
    using assetbundle::Common;
    // The first call fixes the root. The platform folders are moved below, and the same values
    // must still come back, or files installed earlier could no longer be found.
    const std::string writable = Common::PATH();
    EXPECT_EQ(writable, Platform::PERSISTENT_DATA_PATH() + "/AssetBundle");
    EXPECT_EQ(Common::INITIAL_PATH(), streaming.string() + "/AssetBundle");
    EXPECT_EQ(Common::CACHE_PATH(), writable + "/Cache");
    engine::Application::SetStreamingAssetsPath(dataDir / "elsewhere");
    engine::Application::SetDataDir(dataDir / "elsewhere");
    EXPECT_EQ(Common::PATH(), writable);
    EXPECT_EQ(Common::INITIAL_PATH(), streaming.string() + "/AssetBundle");
}

TEST_F(PackTest, FirstRunCopiesThePackAndLoadsWithDependencies) {
    Ship(1, kV1);
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady) << logs.Dump();
    EXPECT_EQ(m->Version, 1u);
    for (const char* f : {"AssetBundle", "ResourcesManifest.cfg", "mainapp_ui", "mainapp_scenes"}) {
        EXPECT_TRUE(fs::exists(InstalledDir() / f)) << f;
    }
    // The default of -1 tells a flag that was not written from one written as 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mainapp_CopyAllInitialFiles_IsFinished", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Copied_Version_mainapp"), engine::Application::version());

    EXPECT_EQ(Text(m, "Assets/MainApp/UI/Prefab/TapView.json"), "{\"v\":1}");
    // Without an extension the usual ones are tried; an image may be packed as bytes.
    EXPECT_EQ(Text(m, "assets/mainapp/ui/prefab/tapview"), "<none>");
    EXPECT_EQ(Text(m, "assets/mainapp/ui/icon.png"), "PNG1");

    ASSERT_TRUE(m->LoadAssetBundleAndDependencies("mainapp_scenes", true));
    std::vector<std::string> open;
    for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) open.push_back(b->name());
    EXPECT_NE(std::find(open.begin(), open.end(), "mainapp_ui"), open.end());
    EXPECT_TRUE(m->IsSceneExist("Level1"));
    EXPECT_TRUE(m->CheckIsSceneReady("Level1"));
}

TEST_F(PackTest, NewerPackagedVersionIsCopiedAndItsManifestServed) {
    Ship(1, kV1);
    ASSERT_TRUE(LaunchMain()->IsReady);
    auto v2 = kV1;
    v2["UI/Prefab/TapView.json"] = "{\"v\":2}";
    // This folder did not exist in version 1, so loading from it works only if the new manifest
    // replaced the old one.
    v2["Pet/Cat.json"] = "{\"cat\":true}";
    Ship(2, v2);
    // Without this, bundles opened by the first launch could go on serving version 1 content.
    engine::AssetBundle::UnloadAllAssetBundles(false);
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady);
    EXPECT_EQ(m->Version, 2u);
    EXPECT_EQ(Text(m, "assets/mainapp/ui/prefab/tapview.json"), "{\"v\":2}");
    EXPECT_EQ(Text(m, "assets/mainapp/pet/cat.json"), "{\"cat\":true}");
}

TEST_F(PackTest, InstalledVersionAbovePackagedIsKept) {
    auto v2 = kV1;
    v2["UI/Prefab/TapView.json"] = "{\"v\":2}";
    Ship(2, v2);
    ASSERT_TRUE(LaunchMain()->IsReady);
    // The packaged folder now holds an older version than the installed one. The launch must not
    // downgrade, so version 2 stays.
    Ship(1, kV1);
    auto* m = LaunchMain();
    EXPECT_EQ(m->Version, 2u);
    EXPECT_EQ(Text(m, "assets/mainapp/ui/prefab/tapview.json"), "{\"v\":2}");
}

TEST_F(PackTest, UnfinishedCopyOfTheSameVersionCopiesAgain) {
    Ship(1, kV1);
    ASSERT_TRUE(LaunchMain()->IsReady);
    fs::remove(InstalledDir() / "mainapp_ui");
    // The version has not changed, so the finished flag at 0 is what makes the launch copy again.
    // The removed bundle makes that copy visible.
    engine::PlayerPrefs::SetInt("mainapp_CopyAllInitialFiles_IsFinished", 0);
    ASSERT_TRUE(LaunchMain()->IsReady);
    EXPECT_TRUE(fs::exists(InstalledDir() / "mainapp_ui"));
}

TEST_F(PackTest, FailedCopyIsAnErrorAndLeavesTheEarlierInstallInUse) {
    Ship(1, kV1);
    ASSERT_TRUE(LaunchMain()->IsReady);
    auto v2 = kV1;
    v2["UI/Prefab/TapView.json"] = "{\"v\":2}";
    Ship(2, v2);
    // The new manifest still lists this bundle, so the copy of version 2 cannot complete.
    fs::remove(PackagedDir() / "mainapp_ui");
    engine::AssetBundle::UnloadAllAssetBundles(false);
    auto* m = LaunchMain();
    // The failed update does not fail the launch: version 1 is complete on disk and goes on being
    // served.
    EXPECT_TRUE(m->IsReady);
    EXPECT_EQ(m->Version, 1u);
    EXPECT_EQ(Text(m, "assets/mainapp/ui/prefab/tapview.json"), "{\"v\":1}");
    // The flag stays at 0, the value that makes a launch repeat the copy in the test above.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("mainapp_CopyAllInitialFiles_IsFinished", -1), 0);
    EXPECT_TRUE(logs.Contains("Can't copy the packaged files"));
}

TEST_F(PackTest, FailedFirstRunCopyFailsTheLaunch) {
    Ship(1, kV1);
    fs::remove(PackagedDir() / "mainapp_scenes");
    auto* m = LaunchMain();
    // With no earlier install to fall back on, the same kind of failure now stops the launch.
    EXPECT_FALSE(m->IsReady);
    EXPECT_EQ(m->ErrorCode, emErrorCode::CopyFilesFailed);
    // Both an unset flag and 0 are accepted, as long as the copy is not marked finished.
    EXPECT_NE(engine::PlayerPrefs::GetInt("mainapp_CopyAllInitialFiles_IsFinished", -1), 1);
}

TEST_F(PackTest, LaunchLeavesTheHotUpdateCacheAlone) {
    Ship(1, kV1);
    ASSERT_TRUE(LaunchMain()->IsReady);
    // The cached manifest claims version 7, above the packaged 1, and even so the launch neither
    // uses it up nor deletes it.
    const fs::path cached = assetbundle::Common::GetCacheFileFullName("ResourcesManifest.cfg", "mainapp");
    testsupport::WriteAll(cached, "{\"Version\":7}");
    ASSERT_TRUE(LaunchMain()->IsReady);
    EXPECT_EQ(testsupport::ReadAll(cached), "{\"Version\":7}");
}

TEST_F(PackTest, MissingMainManifestFailsWithItsCode) {
    Ship(1, kV1);
    // This file is the main manifest, which carries the same name as the folder that holds the
    // packs.
    fs::remove(PackagedDir() / "AssetBundle");
    auto* m = LaunchMain();
    EXPECT_FALSE(m->IsReady);
    EXPECT_NE(m->ErrorCode, emErrorCode::None);
    EXPECT_TRUE(logs.Contains("[AssetBundleError] - "));
}

TEST_F(PackTest, SubGameLaunchClosesBundlesAndNoHandleDangles) {
    Ship(1, kV1);
    Ship(1, {{"Scenes/Game001_TestScene.json", "{}"}, {"Data/x.json", "{\"x\":1}"}}, "game001");
    auto* main = LaunchMain();
    ASSERT_TRUE(main->IsReady);
    // The handle is kept across the sub-game launch on purpose, to see what a holder is left with
    // once the bundle is closed.
    auto scenes = main->LoadAssetBundleAndDependencies("mainapp_scenes", true);
    ASSERT_TRUE(scenes);
    ASSERT_EQ(AssetBundleManager::GetCachedAssetBundle("mainapp_scenes", ""), scenes);

    auto* sub = AssetBundleSubGameManager::Instance();
    ASSERT_TRUE(sub->Relaunch("Game001", false));
    WaitLaunched(sub);
    ASSERT_TRUE(sub->IsReady) << logs.Dump();
    EXPECT_EQ(sub->GamePackName, "game001");
    // The object itself lives on through the shared pointer. It reports itself as not loaded and
    // gives no bytes, so an old holder gets an empty result rather than freed memory.
    EXPECT_FALSE(scenes->isLoaded());
    EXPECT_FALSE(scenes->LoadAssetBytes("assets/mainapp/scenes/level1.json"));
    // The main manager's scene registry forgets the closed bundle and opens a fresh one.
    auto again = AssetBundleManager::GetCachedAssetBundle("mainapp_scenes", "");
    EXPECT_FALSE(again);
    // Loading again must open the file anew instead of handing back the closed bundle.
    auto reopened = main->LoadAssetBundleAndDependencies("mainapp_scenes", true);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->isLoaded());
    // Relaunching the running pack under the name it is held by is refused.
    EXPECT_FALSE(sub->Relaunch("game001", false));
    // The held name is lower case: the same pack spelt otherwise launches again.
    ASSERT_TRUE(sub->Relaunch("Game001", false));
    WaitLaunched(sub);
    ASSERT_TRUE(sub->IsReady);

    auto x = sub->LoadAsset<engine::TextAsset>("assets/game001/data/x.json");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text, "{\"x\":1}");
}

TEST_F(PackTest, GeneratedMainAppPackLaunches) {
    // Uses the pack produced by the build, whose folder comes in through a compile-time macro,
    // instead of one made by Ship.
    fs::copy(fs::path(MV_GENERATED_STREAMING_DIR) / "AssetBundle", streaming / "AssetBundle", fs::copy_options::recursive);
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady) << logs.Dump();
    auto clip = m->LoadAsset<engine::TextAsset>("assets/mainapp/audio/bg.wav");
    ASSERT_TRUE(clip);
    // A WAV file starts with the letters RIFF, so this checks that the raw bytes came through.
    EXPECT_EQ(clip->text.substr(0, 4), "RIFF");
}

}  // namespace

namespace {

TEST_F(PackTest, WebLaunchReadsTheManifestsOrFailsWithItsCode) {
    Ship(1, kV1);
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady);
    // Puts the manager back to a state without manifests while the installed files stay, so the
    // preload has to read them itself.
    m->IsReady = false;
    m->MainManifest.reset();
    m->ResourcesManifest.reset();
    m->StartCoroutine(m->PreloadInitialFiles());
    Pump([&] { return m->WaitForLaunch(); });
    ASSERT_TRUE(m->IsReady) << logs.Dump();
    EXPECT_EQ(m->Version, 1u);

    // The packaged copy is still there. The expected failure shows that this path reads the
    // installed manifest and does not fall back.
    fs::remove(InstalledDir() / "ResourcesManifest.cfg");
    m->IsReady = false;
    m->ResourcesManifest.reset();
    m->StartCoroutine(m->PreloadInitialFiles());
    Pump([&] { return m->WaitForLaunch(); });
    EXPECT_FALSE(m->IsReady);
    EXPECT_EQ(m->ErrorCode, emErrorCode::LoadResourcesManiFestFailed);
}

TEST_F(PackTest, NetworkWaitWithoutARetryDialogEnds) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto* m = AssetBundleManager::Instance();
    // Shortened so that the one second stepped below outlasts the wait.
    AssetBundleManager::WEB_WAIT_SECONDS = 0.5f;
    auto handle = m->StartCoroutine(m->CheckNetwork());
    StepSeconds(1.f);
    // With no dialog to ask, the routine has to end by itself, or the launch behind it would hang.
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(logs.Contains("no network"));
}

TEST_F(PackTest, RetryDialogAnswerAfterTheManagerIsGoneTouchesNothing) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    std::function<void(bool)> answer;
    // Stores the answer instead of giving it, so it can be called after the manager is gone.
    AssetBundleManager::OnClickRetry = [&answer](std::function<void(bool)> a) { answer = std::move(a); };
    auto* m = AssetBundleManager::Instance();
    m->StartCoroutine(m->CheckNetwork());
    Step();
    ASSERT_TRUE(answer);
    m->DestroySelf();
    // A frame is run so that the destruction takes effect before the late answer arrives.
    Step();
    // The click is still logged, but the callback must not reach into the destroyed manager.
    answer(true);
    EXPECT_TRUE(logs.Contains("Clicked: True"));
}

TEST_F(PackTest, CacheClearRunsOncePerAppVersionAndWalksTheSubGames) {
    Ship(1, kV1);
    SettingReader::ScriptableObject()->IsClearCache = true;
    // Lies outside the pack's own folder, so its removal shows that the clear covers the whole
    // AssetBundle root.
    const fs::path stale = fs::path(assetbundle::Common::PATH()) / "old" / "stale.bin";
    testsupport::WriteAll(stale, "stale");
    const fs::path cache = engine::Application::temporaryCachePath();
    testsupport::WriteAll(cache / "zeta" / "z.bin", "z");
    testsupport::WriteAll(cache / "keep" / "k.bin", "k");
    // The saved state names zeta but not keep, so of the two cache folders just zeta is deleted.
    testsupport::WriteAll(engine::Application::persistentDataPath() / "localgamestateinfo.json",
                          R"({"mLocalGameStateInfo": {"zeta": {}}, "mLocalBannerInfoDic": {}})");

    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady) << logs.Dump();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(cache / "zeta"));
    EXPECT_TRUE(fs::exists(cache / "keep" / "k.bin"));
    EXPECT_TRUE(fs::exists(InstalledDir() / "mainapp_ui"));  // copied again after the clear
    // The key holds the app version, so a new version of the app clears once more.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsCleared_" + engine::Application::version()), 1);
    EXPECT_TRUE(logs.Contains("Delete cached assetbundle: True"));

    // The same file is put back and survives the second launch, because the key for this version
    // is already set.
    testsupport::WriteAll(stale, "stale");
    ASSERT_TRUE(LaunchMain()->IsReady);
    EXPECT_TRUE(fs::exists(stale));
}

}  // namespace
