// Hot update of a pack against a loopback resource server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "resources/bundles/GameDownloader.h"
#include "tests/resources/bundles/PackFixture.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;

namespace {

// Version 1 of the pack, installed before each test. The top folder of a path picks the bundle:
// UI/a.json lands in mainapp_ui and Old/x.json in mainapp_old, so one file per folder gives one
// bundle per kind of change.
const std::map<std::string, std::string> kV1 = {
    {"UI/a.json", "{\"ui\":1}"}, {"Scenes/L1.json", "{}"}, {"Old/x.json", "{\"old\":1}"}, {"Data/d.json", "{}"}};
// Against version 1 the UI text changes, Old goes and New comes. Data stays identical, so its
// bundle stands for the unchanged case.
const std::map<std::string, std::string> kV2 = {
    {"UI/a.json", "{\"ui\":2}"}, {"Scenes/L1.json", "{}"}, {"New/y.json", "{\"new\":1}"}, {"Data/d.json", "{}"}};

// Each test starts with version 1 installed and version 2 on the loopback server, then drives a
// downloader by stepping frames. gtest builds a new fixture per test, so the server's request
// counts and the error counter start from zero.
class HotUpdateTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        server.Start();
        // The pack name is appended straight to the base, so the base must end in a slash:
        // ".../res/" and "mainapp" give ".../res/mainapp/", the folder the server's files are put
        // under below.
        assetbundle::Common::GetAssetBundleDownloadURLBySubGameFunc = [](const std::string& base, const std::string& pack) {
            return base + pack + "/";
        };
        Ship(1, kV1);
        // The launch copies the packaged pack into the writable folder, which is the copy the
        // updates work on.
        ASSERT_TRUE(LaunchMain()->IsReady);
        engine::AssetBundle::UnloadAllAssetBundles(false);
        // The server's pack, built by the same tool.
        ASSERT_TRUE(testsupport::BuildPack(dataDir / "srv-src", dataDir / "srv", "mainapp", 2, kV2));
        // Files go up flat, under their bare names, so the manifest and the bundles share one
        // folder on the server.
        for (const auto& e : fs::directory_iterator(dataDir / "srv")) {
            server.Put("/res/mainapp/" + e.path().filename().string(), testsupport::ReadAll(e.path()));
        }
    }
    void TearDown() override {
        // The mapping is static and would otherwise carry over into later tests.
        assetbundle::Common::GetAssetBundleDownloadURLBySubGameFunc = nullptr;
        server.Stop();
        PackTest::TearDown();
    }
    // A true result only means that the task was accepted; it can still fail in a later frame, so
    // callers check the state and the error code afterwards.
    GameDownloader* Update() {
        auto* d = engine::GameObject::Create("mainapp")->AddComponent<GameDownloader>();
        // The counter belongs to the fixture, so it adds up over several updates in one test.
        d->OnError = [this](GameDownloader&, emErrorCode, const std::string&) { ++errors; };
        EXPECT_TRUE(d->StartDownload({server.Url("/res/")}, "mainapp"));
        StepUntilDone(d);
        return d;
    }
    // Frames until the task ends; the transfers take real time on their own threads.
    void StepUntilDone(GameDownloader* d) {
        // The cap turns a hung task into a failed expectation instead of a test run that does not
        // end.
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!d->IsDone && std::chrono::steady_clock::now() < cap) {
            Step();
            std::this_thread::yield();
        }
        EXPECT_TRUE(d->IsDone) << "the task never ended";
    }
    std::string Installed(const std::string& file) { return testsupport::ReadAll(InstalledDir() / file); }

    testsupport::RangeServer server;
    int errors = 0;
};

TEST_F(HotUpdateTest, UpdateInstallsChangedAndNewBundlesAndDeletesGoneOnes) {
    auto* d = Update();
    EXPECT_EQ(d->CurrentState, GameDownloader::emState::Completed) << logs.Dump();
    EXPECT_EQ(d->CurrentProgress(), 1.f);
    // Compared byte for byte with the server's copy, so a partly written bundle would show.
    EXPECT_EQ(Installed("mainapp_ui"), testsupport::ReadAll(dataDir / "srv" / "mainapp_ui"));
    EXPECT_EQ(Installed("ResourcesManifest.cfg"), testsupport::ReadAll(dataDir / "srv" / "ResourcesManifest.cfg"));
    EXPECT_TRUE(fs::exists(InstalledDir() / "mainapp_new"));
    EXPECT_FALSE(fs::exists(InstalledDir() / "mainapp_old"));
    EXPECT_EQ(server.Requests("/res/mainapp/mainapp_data"), 0);  // unchanged
    // The download cache is removed once an update succeeds; after a failure it stays, as the next
    // test checks.
    EXPECT_FALSE(fs::exists(fs::path(assetbundle::Common::CACHE_PATH()) / "mainapp"));

    // The relaunch makes the manager read the manifest that was just installed, hence version 2
    // below.
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady);
    EXPECT_EQ(m->Version, 2u);
    // Asset paths inside the bundles are lower case and start with the pack's folder: New/y.json
    // is asked for as assets/mainapp/new/y.json.
    auto y = m->LoadAsset<engine::TextAsset>("assets/mainapp/new/y.json");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->text, "{\"new\":1}");
}

TEST_F(HotUpdateTest, FailedUpdateLeavesTheInstalledPackWholeAndTheRetrySkipsWhatItHas) {
    const std::string manifestBefore = Installed("ResourcesManifest.cfg");
    const std::string uiBefore = Installed("mainapp_ui");
    const std::string newBundle = testsupport::ReadAll(dataDir / "srv" / "mainapp_new");
    // One missing file is enough to fail the update; the other changed bundles can still be
    // fetched, which the retry relies on.
    server.Remove("/res/mainapp/mainapp_new");
    auto* d = Update();
    EXPECT_EQ(d->CurrentState, GameDownloader::emState::Failed);
    EXPECT_EQ(d->ErrorCode, emErrorCode::DownloadAssetBundleFailed);
    EXPECT_EQ(errors, 1);
    // Not a mix: the old manifest with the old bundles, nothing deleted.
    EXPECT_EQ(Installed("ResourcesManifest.cfg"), manifestBefore);
    EXPECT_EQ(Installed("mainapp_ui"), uiBefore);
    EXPECT_TRUE(fs::exists(InstalledDir() / "mainapp_old"));
    // The pack must also still launch, not just have its old files in place.
    auto* m = LaunchMain();
    ASSERT_TRUE(m->IsReady);
    EXPECT_EQ(m->Version, 1u);
    const fs::path cache = fs::path(assetbundle::Common::CACHE_PATH()) / "mainapp" / "DownloadCache.cfg";
    ASSERT_TRUE(fs::exists(cache));
    // The cache file lists the UI bundle as already fetched, although it was not installed.
    EXPECT_NE(testsupport::ReadAll(cache).find("mainapp_ui"), std::string::npos);

    server.Put("/res/mainapp/mainapp_new", newBundle);
    // Taken before the retry, so that an equal count afterwards proves the UI bundle was not
    // requested again.
    const int uiRequests = server.Requests("/res/mainapp/mainapp_ui");
    d->Reset();
    // The retry runs on a new component, not on the one that failed.
    auto* again = Update();
    EXPECT_EQ(again->CurrentState, GameDownloader::emState::Completed) << logs.Dump();
    EXPECT_EQ(server.Requests("/res/mainapp/mainapp_ui"), uiRequests);
    // The bundle skipped by the retry is installed all the same, from what the failed attempt left
    // behind.
    EXPECT_EQ(Installed("mainapp_ui"), testsupport::ReadAll(dataDir / "srv" / "mainapp_ui"));
    EXPECT_TRUE(fs::exists(InstalledDir() / "mainapp_new"));
}

TEST_F(HotUpdateTest, WithoutTheAddressMappingEveryTaskFailsQuietly) {
    // Undoes the mapping set in SetUp. The start is still accepted; the failure shows up in the
    // task's state and error code, without a call to OnError.
    assetbundle::Common::GetAssetBundleDownloadURLBySubGameFunc = nullptr;
    auto* d = Update();
    EXPECT_EQ(d->ErrorCode, emErrorCode::PreprocessError);
    EXPECT_EQ(d->CurrentState, GameDownloader::emState::Failed);
    EXPECT_EQ(errors, 0);
}

TEST_F(HotUpdateTest, SizeCheckCountsTheChangedAndNewBundles) {
    auto* d = engine::GameObject::Create("mainapp")->AddComponent<GameDownloader>();
    ASSERT_TRUE(d->StartCheckDownloadSize({server.Url("/res/")}, "mainapp"));
    StepUntilDone(d);
    ASSERT_EQ(d->CurrentState, GameDownloader::emState::Completed);
    // The cast gives the sizes a signed type to compare with TotalSize.
    const auto size = [&](const char* f) { return static_cast<std::int64_t>(fs::file_size(dataDir / "srv" / f)); };
    // The scene bundle changed too: it depends on the new bundle.
    EXPECT_EQ(d->TotalSize, size("mainapp_ui") + size("mainapp_new") + size("mainapp_scenes"));
    // A size check must not install anything: the UI bundle on disk still lacks the version 2
    // text.
    EXPECT_EQ(testsupport::ReadAll(InstalledDir() / "mainapp_ui").find("ui\":2"), std::string::npos);
}

}  // namespace

#include "resources/bundles/GameDownloaderManager.h"

namespace {

TEST_F(HotUpdateTest, ManagerRunsQueuedTasksAndForwardsTheirEvents) {
    auto* manager = GameDownloaderManager::Instance();
    std::vector<std::string> done;
    // Records pack name and numeric state, so a completed mainapp task adds "mainapp:6".
    const auto token = manager->OnDone.Add([&](GameDownloader& d) { done.push_back(d.GamePackName + ":" + std::to_string(static_cast<int>(d.CurrentState))); });
    manager->StartCheckDownloadSize(server.Url("/res/"), "mainapp");
    manager->StartDownload(server.Url("/res/"), "mainapp");  // runs after the check
    // The check ends first, then the download; both as Completed.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only completed tasks count towards the two; if one fails, the loop runs to the cap and the
    // expectation below prints what was recorded.
    while (std::chrono::steady_clock::now() < cap && std::count(done.begin(), done.end(), "mainapp:6") < 2) {
        Step(1, 0.1f);
        std::this_thread::yield();
    }
    EXPECT_EQ(std::count(done.begin(), done.end(), "mainapp:6"), 2) << testing::PrintToString(done);
    EXPECT_EQ(Installed("ResourcesManifest.cfg"), testsupport::ReadAll(dataDir / "srv" / "ResourcesManifest.cfg"));

    // A pack the manager never saw: cancelling reports Cancel at once.
    done.clear();
    manager->CancelDownload("other");
    // Nothing stands before the colon because the downloader passed to the event carries no pack
    // name, not even "other".
    EXPECT_EQ(done, std::vector<std::string>{":8"});
    manager->OnDone.Remove(token);  // the manager outlives this test's locals
}

}  // namespace
