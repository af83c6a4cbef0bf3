// Loading typed assets and scenes from a pack's bundles: the plain, asynchronous, try and
// promise loads, and the store descriptors written into the pack's folder.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "resources/bundles/ResourcesManager.h"
#include "tests/resources/bundles/PackFixture.h"

namespace fs = std::filesystem;

namespace {

// Ships a small pack with one asset of each kind, launches the main manager on it and loads the
// assets back through the different load calls. Png and Wav make real encoded bytes, so the
// decoders are exercised too: the image is 3 by 2 with one red pixel at (1, 1), which the texture
// test reads back. Tests that need a fetch first take the UI bundle off both disks with
// LoseUiBundle. Asynchronous work moves on only while a test runs frames with Step or Pump.
std::string Png() {
    engine::Texture2D t(3, 2);
    t.SetPixel(1, 1, {1, 0, 0, 1});
    return t.EncodeToPNG();
}

// Rate and channel count stay at their defaults. The 4410 samples are what the clip test expects
// to last 0.1 seconds, as they do in mono at 44100 samples a second.
std::string Wav() {
    engine::AudioData d;
    d.samples.assign(4410, 0.25f);
    return engine::AudioClip::EncodeWav(d);
}

class AssetLoadTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        // Files are shipped with mixed-case paths, while the tests mostly ask in lower case under
        // assets/mainapp. The first folder picks the bundle: UI/icon.png goes into mainapp_ui and
        // Scenes/Level1.json into mainapp_scenes.
        Ship(1, {{"UI/icon.png", Png()},
                 {"UI/Prefab/Box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})"},
                 {"Audio/ding.wav", Wav()},
                 {"Data/notes.txt", "hello"},
                 {"Scenes/Level1.json", R"({"objects": [{"name": "FromBundle"}]})"}});
        manager = LaunchMain();
        ASSERT_TRUE(manager->IsReady) << logs.Dump();
    }
    // The bundle is on neither disk: only a fetch could open it.
    void LoseUiBundle() {
        // Open bundles are closed first, as one still in memory could serve the load without
        // touching the disk.
        engine::AssetBundle::UnloadAllAssetBundles(false);
        // Moved aside rather than deleted, so that RestoreUiBundle can bring the same file back.
        fs::rename(InstalledDir() / "mainapp_ui", dataDir / "mainapp_ui");
        fs::remove(PackagedDir() / "mainapp_ui");
    }
    // Needs a LoseUiBundle before it, because the rename throws when the file is not there. The
    // packaged copy stays deleted.
    void RestoreUiBundle() { fs::rename(dataDir / "mainapp_ui", InstalledDir() / "mainapp_ui"); }

    // Set by SetUp and not owned here, so the fixture does not delete it.
    AssetBundleManager* manager = nullptr;
};

TEST_F(AssetLoadTest, EachKindLoadsThroughItsDecoderAndAgainAsTheSameObject) {
    // The path is given in the shipped spelling here and in lower case without extension below.
    // Both must lead to the same object, which the shared pointer comparison checks.
    auto texture = manager->LoadAsset<engine::Texture2D>("Assets/MainApp/UI/icon.png");
    ASSERT_TRUE(texture) << logs.Dump();
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->GetPixel(1, 1).r, 1.f);
    EXPECT_EQ(manager->LoadAsset<engine::Texture2D>("assets/mainapp/ui/icon"), texture);  // extension search
    // The same PNG loaded as another type: the sprite wraps a texture with the image's height of
    // 2.
    auto sprite = manager->LoadAsset<engine::Sprite>("assets/mainapp/ui/icon.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture()->height(), 2);

    auto clip = manager->LoadAsset<engine::AudioClip>("assets/mainapp/audio/ding.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "ding");
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3);

    auto prefab = manager->LoadAsset<engine::Prefab>("assets/mainapp/ui/prefab/box.json");
    ASSERT_TRUE(prefab);
    // The prefab is only a description. Instantiate builds the object tree, and finding "Lid"
    // shows that children in the JSON are built too.
    engine::GameObject* box = engine::Content::Instantiate(*prefab);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->transform()->Find("Lid"));

    EXPECT_EQ(manager->LoadAsset<engine::TextAsset>("assets/mainapp/data/notes.txt")->text, "hello");
    // The untyped load picks the kind by extension; bytes that are not of the kind give null.
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::AudioClip>(manager->LoadAsset(typeid(engine::Asset), "assets/mainapp/audio/ding.wav")));
    // The file exists but holds "hello", which is no image, so the decoder's failure comes out as
    // null.
    EXPECT_FALSE(manager->LoadAsset<engine::Texture2D>("assets/mainapp/data/notes.txt"));
}

TEST_F(AssetLoadTest, AsyncLoadFinishesOnTheNextFrame) {
    auto request = manager->LoadAssetAsync<engine::AudioClip>("assets/mainapp/audio/ding.wav");
    ASSERT_TRUE(request);
    // Even with the bundle on disk the request is not done at once, so callers must be ready to
    // wait a frame.
    EXPECT_FALSE(request->isDone());
    Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::AudioClip>(request->asset));
    // An asset that is not in the pack gives a null request, not one that finishes empty, so
    // callers have to check the pointer first.
    EXPECT_FALSE(manager->LoadAssetAsync<engine::AudioClip>("assets/mainapp/audio/none.wav"));
}

TEST_F(AssetLoadTest, AsyncBundleOpenReadsThePacksFileAndRefusesOtherPacks) {
    // Closes what the launch opened, so the bundle has to be opened from its file again.
    engine::AssetBundle::UnloadAllAssetBundles(false);
    AssetBundleManager::Bundle opened, other;
    int calls = 0;
    // Both callbacks write to locals by reference, so the coroutines have to finish before the
    // test returns.
    const AssetBundleManager::BundleCallback onOpened = [&](const AssetBundleManager::Bundle& b) {
        opened = b;
        ++calls;
    };
    const AssetBundleManager::BundleCallback onOther = [&](const AssetBundleManager::Bundle& b) {
        other = b;
        ++calls;
    };
    engine::RoutineHandle h = manager->StartCoroutine(manager->LoadAssetBundleAsync("mainapp_ui", "mainapp", onOpened));
    // The bundle name belongs to another pack than the one passed. The refusal still calls back,
    // with a null bundle, so a waiting caller is not left hanging.
    manager->StartCoroutine(manager->LoadAssetBundleAsync("othergame_ui", "mainapp", onOther));
    // Only the first routine is waited for, and the count of 2 then shows that the refusal had
    // reported by that time as well.
    Pump([&] { return h.done(); });
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(opened) << logs.Dump();
    EXPECT_EQ(opened->name(), "mainapp_ui");
    EXPECT_TRUE(opened->Contains("assets/mainapp/ui/icon.png"));
    EXPECT_FALSE(other);
}

TEST_F(AssetLoadTest, SceneLoadTakesTheBundlesSceneAndClosesItsBundleOnceIn) {
    auto op = manager->LoadSceneAsync("Level1");
    ASSERT_TRUE(op) << logs.Dump();
    Step(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(engine::GameObject::Find("FromBundle")) << logs.Dump();
    // The scene stays loaded after its bundle is closed, so the scene bundle must not be among the
    // open ones.
    for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles()) EXPECT_NE(b->name(), "mainapp_scenes");
}

TEST_F(AssetLoadTest, TryLoadGivesWhatIsAtHandAndOtherwiseHandsTheBundleToTheQueue) {
    EXPECT_EQ(manager->TryLoadAsset<engine::TextAsset>("assets/mainapp/data/notes.txt", false)->text, "hello");
    EXPECT_FALSE(manager->TryLoadAsset<engine::TextAsset>("assets/mainapp/data/none.txt", false));
    LoseUiBundle();
    // Null for now, but the call also queues the missing bundle for download, so a later try can
    // succeed.
    EXPECT_FALSE(manager->TryLoadAsset<engine::Texture2D>("assets/mainapp/ui/icon.png", false));
    ASSERT_TRUE(manager->Downloader());
    // Tasks are keyed by the full target path, the resource root followed by the bundle name, not
    // by the bundle name alone.
    EXPECT_TRUE(manager->Downloader()->taskDic.count(manager->ResRoot() + "mainapp_ui")) << logs.Dump();
    EXPECT_FALSE(manager->TryLoadAsset<engine::Texture2D>("assets/mainapp/ui/icon.png", true));

    auto* sub = AssetBundleSubGameManager::Instance();
    // Cleared so that the message looked for below can come only from the next call.
    logs.Clear();
    // This static call ends at the sub-game manager, which has not been launched here. It gives
    // null and a log line instead of starting anything.
    EXPECT_FALSE(ResourcesManager::TryLoadByRelativePath<engine::TextAsset>("x.txt", false));
    EXPECT_FALSE(sub->IsReady);
    EXPECT_TRUE(logs.Contains("AssetBundleSubGameManager not ready, can not load"));
}

TEST_F(AssetLoadTest, PromiseSettlesInEveryCase) {
    using P = Promise<std::shared_ptr<engine::Asset>>;
    auto text = manager->LoadAssetPromise<engine::TextAsset>("assets/mainapp/data/notes.txt");
    // With the bundle at hand the promise is settled on return, with no frame run in between.
    ASSERT_TRUE(text->IsResolved());
    EXPECT_EQ((*text->value())->text, "hello");
    auto wrongKind = manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/data/notes.txt");
    EXPECT_TRUE(wrongKind->IsRejected());

    P::Ptr unknown = manager->LoadAssetPromise(typeid(engine::TextAsset), "assets/mainapp/none.txt");
    ASSERT_TRUE(unknown->IsRejected());
    EXPECT_EQ(std::string(unknown->error()->what()), "can NOT find asset's assetbundles:assets/mainapp/none.txt");

    auto* sub = AssetBundleSubGameManager::Instance();
    EXPECT_EQ(std::string(sub->LoadAssetPromise(typeid(engine::TextAsset), "a.txt")->error()->what()),
              "AssetBundleSubGameManager is NOT ready");
    // The typed overload names the asset type in its error, where the untyped one above names the
    // manager.
    EXPECT_EQ(std::string(sub->LoadAssetPromise<engine::Texture2D>("a.png")->error()->what()), "Texture2D is NOT ready");

    // A bundle no fetch can reach: rejected with the fetch's error, or retried when the
    // dialog says so.
    LoseUiBundle();
    auto failed = manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/ui/icon.png");
    // The load now depends on a fetch, so frames must run before the promise can settle.
    Pump([&] { return !failed->IsPending(); });
    EXPECT_TRUE(failed->IsRejected());

    int asked = 0;
    // The dialog answers from inside its own call, so the load must cope with an answer that
    // arrives before the dialog returns.
    const AssetBundleManager::RetryDialog decline = [&asked](std::function<void(bool)> answer) {
        ++asked;
        answer(false);
    };
    auto declined = manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/ui/icon.png", decline);
    Pump([&] { return !declined->IsPending(); });
    // Declining is final: the dialog is asked once and the promise is rejected.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(declined->IsRejected());
    EXPECT_TRUE(AssetBundleManager::OnClickRetry);  // the first dialog given is kept class-wide

    const AssetBundleManager::RetryDialog retry = [this](std::function<void(bool)> answer) {
        // The file goes back before the answer is given, so the retry finds it.
        RestoreUiBundle();
        answer(true);
    };
    auto retried = manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/ui/icon.png", retry);
    Pump([&] { return !retried->IsPending(); });
    // Only this dialog restores the file, so a resolved promise shows that the one passed with the
    // call was asked, not the one kept from before.
    ASSERT_TRUE(retried->IsResolved()) << logs.Dump();
    EXPECT_EQ((*retried->value())->width(), 3);
}

TEST_F(AssetLoadTest, PromiseOfAFetchStoppedByARelaunchStillSettles) {
    LoseUiBundle();
    auto p = manager->LoadAssetPromise<engine::Texture2D>("assets/mainapp/ui/icon.png");
    ASSERT_TRUE(p->IsPending());
    // Relaunching stops the fetch the promise was waiting on. The promise must be rejected then,
    // or whoever waits on it would wait forever.
    ASSERT_TRUE(manager->Relaunch());
    Pump([&] { return !p->IsPending(); });
    EXPECT_TRUE(p->IsRejected());
}

TEST_F(AssetLoadTest, BundleCrcAndLengthComeFromTheManifestOrTheGivenLookup) {
    const std::string ui = testsupport::ReadAll(PackagedDir() / "mainapp_ui");
    // The checksum covers the whole bundle file as shipped, and the length is that file's size in
    // bytes.
    EXPECT_EQ(manager->GetAssetBundleCRC("mainapp_ui"), engine::AssetBundle::Crc32(ui));
    EXPECT_EQ(manager->GetAssetBundleLength("mainapp_ui"), static_cast<std::int32_t>(ui.size()));
    int asked = 0;
    const AssetBundleManager::RecordLookup lookup = [&asked](const std::string&) {
        ++asked;
        AssetBundleInfo info;
        info.Crc = 7;
        info.Size = 9;
        return std::optional<AssetBundleInfo>(info);
    };
    // The main manifest's own name gives 0 without asking the lookup, as the count below confirms.
    EXPECT_EQ(manager->GetAssetBundleCRC("AssetBundle", lookup), 0u);
    EXPECT_EQ(manager->GetAssetBundleLength("AssetBundle", lookup), 0);
    EXPECT_EQ(asked, 0);
    // A name the pack's manifest lacks goes to the lookup, and without one the result is 0.
    EXPECT_EQ(manager->GetAssetBundleCRC("elsewhere", lookup), 7u);
    EXPECT_EQ(manager->GetAssetBundleLength("elsewhere", lookup), 9);
    EXPECT_EQ(manager->GetAssetBundleCRC("elsewhere"), 0u);
    logs.Clear();
    // With no manifest loaded the answer is 0 even though a lookup is given.
    EXPECT_EQ(AssetBundleSubGameManager::Instance()->GetAssetBundleCRC("x", lookup), 0u);
    EXPECT_TRUE(logs.Contains("ResourcesManifest is NULLL"));
}

TEST_F(AssetLoadTest, StoreDescriptorsAreWrittenUntilOneIsAlreadyThere) {
    const fs::path res = dataDir / "res";
    // The source name ends in .txt, which is dropped when the file is written to the Store folder.
    testsupport::WriteAll(res / "Assets/Game/Store/English/productInfo.plist.txt", "english");
    testsupport::WriteAll(res / "Assets/Game/Store/HUAWEI/productInfo.plist.txt", "huawei");
    UseResourceRoot(res);
    const fs::path english = InstalledDir() / "Store/English/productInfo.plist";
    const fs::path huawei = InstalledDir() / "Store/HUAWEI/productInfo.plist";

    engine::RoutineHandle h = manager->StartCoroutine(manager->UnbundleStoreFile());
    Pump([&] { return h.done(); });
    EXPECT_EQ(testsupport::ReadAll(english), "english");  // the missing Chinese one is skipped
    EXPECT_EQ(testsupport::ReadAll(huawei), "huawei");

    // One file is removed and the other changed, so the second run shows both effects: the
    // existing English file is not overwritten, and the run stops there without writing the HUAWEI
    // one again.
    fs::remove(huawei);
    testsupport::WriteAll(english, "kept");
    h = manager->StartCoroutine(manager->UnbundleStoreFile());
    Pump([&] { return h.done(); });
    EXPECT_EQ(testsupport::ReadAll(english), "kept");
    EXPECT_FALSE(fs::exists(huawei));
}

}  // namespace
