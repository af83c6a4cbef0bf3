// Fetching bundles by web request: one fetch with its retries and errors, and the
// background fetch through the request queue.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/resources/bundles/PackFixture.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;
using testsupport::Misbehaviour;

namespace {

// The tests share one launched manager and a server that holds the UI bundle, while the data
// bundle stays on disk. Coroutines run on the manager and are pumped frame by frame until they
// end.
class PreloadTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        Ship(1, {{"UI/a.json", "{\"ui\":1}"}, {"Data/d.json", "{}"}});
        manager = LaunchMain();
        ASSERT_TRUE(manager->IsReady);
        // Bundles opened by the launch must be closed first, since an open bundle is handed out
        // again without a request.
        engine::AssetBundle::UnloadAllAssetBundles(false);
        // Served, and no longer on disk: only a fetch can open it.
        server.Put("/ab/mainapp_ui", testsupport::ReadAll(PackagedDir() / "mainapp_ui"));
        // Both copies have to go, the installed and the packaged one, and only after the server
        // was given the bytes read from the packaged file.
        fs::remove(InstalledDir() / "mainapp_ui");
        fs::remove(PackagedDir() / "mainapp_ui");
        server.Start();
    }
    void TearDown() override {
        // Queued tasks are dropped while the server still runs, because the manager is shared and
        // outlives the test.
        manager->RemoveAllBackgroundTask();
        server.Stop();
        PackTest::TearDown();
    }
    // Successes are counted and errors collected, so a callback that runs twice shows up.
    struct Result {
        AssetBundleManager::Bundle bundle;
        int succeeded = 0;
        std::vector<std::string> errors;
    };
    // The callbacks write to the caller's result by reference, so this waits for the routine to
    // end before it returns.
    void Fetch(const std::string& path, Result& r, bool retry = true, const std::string& bundle = "mainapp_ui") {
        engine::RoutineHandle h = manager->StartCoroutine(manager->PreloadAssetBundleCoroutine(
            bundle, server.Url(path),
            [&r](const AssetBundleManager::Bundle& b) {
                r.bundle = b;
                ++r.succeeded;
            },
            nullptr, [&r](const std::exception& e) { r.errors.push_back(e.what()); }, retry, 0, true, false));
        Pump([&h] { return h.done(); });
    }

    testsupport::RangeServer server;
    AssetBundleManager* manager = nullptr;
};

TEST_F(PreloadTest, FetchedBundleOpensFromMemoryAndASecondFetchSendsNothing) {
    Result r;
    Fetch("/ab/mainapp_ui", r);
    ASSERT_EQ(r.succeeded, 1) << logs.Dump();
    ASSERT_TRUE(r.bundle);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(fs::exists(InstalledDir() / "mainapp_ui"));  // not written to disk
    Result again;
    Fetch("/ab/mainapp_ui", again);
    // The second fetch returns the very same bundle, and the request count stays at one.
    EXPECT_EQ(again.bundle, r.bundle);
    EXPECT_EQ(server.Requests("/ab/mainapp_ui"), 1);
}

TEST_F(PreloadTest, ServerErrorIsTriedTwiceAndA404Once) {
    // With times at -1 the fault does not wear off after the first request, so the second attempt
    // meets it too.
    server.Misbehave("/ab/mainapp_ui", Misbehaviour{.status = 500, .times = -1});
    Result r;
    Fetch("/ab/mainapp_ui", r);
    EXPECT_EQ(server.Requests("/ab/mainapp_ui"), 2);
    EXPECT_TRUE(logs.Contains("Tried: 1 --> 2"));
    EXPECT_TRUE(logs.Contains("Tried: 2 --> 2"));
    // Two attempts, but the caller hears of the failure once, after the last.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("\nError Fetch:" + server.Url("/ab/mainapp_ui")), std::string::npos);

    logs.Clear();
    Result missing;
    // The bundle name is still mainapp_ui; only the address is unknown to the server, which gives
    // the 404.
    Fetch("/ab/nothing", missing);
    EXPECT_EQ(server.Requests("/ab/nothing"), 1);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("\nCheck Fetch PATH:"), std::string::npos);
    int logged = 0;
    // Adds one for each error line with this text, as the comparison binds tighter than the
    // assignment. A 404 must be logged exactly once.
    for (const auto& line : logs.Lines()) logged += line.type == engine::LogType::Error && line.text.find("Check Fetch PATH:") != std::string::npos;
    EXPECT_EQ(logged, 1) << logs.Dump();
    // No line about attempts, since a 404 is not tried again.
    EXPECT_FALSE(logs.Contains("Tried:"));
}

TEST_F(PreloadTest, AnswerThatIsNoBundleAndNamesOutsideThePackAreReported) {
    server.Put("/ab/junk", "not a bundle");
    Result r;
    Fetch("/ab/junk", r, false);
    EXPECT_EQ(r.errors, std::vector<std::string>{"request is not assetbundle"});
    // The transfer itself succeeded, so its task counts as done even though the bytes were no
    // bundle.
    EXPECT_TRUE(manager->Downloader()->GetTask(server.Url("/ab/junk"))->isDone);

    Result outside;
    Fetch("/ab/other_x", outside, true, "other_x");
    EXPECT_EQ(outside.errors, std::vector<std::string>{"Not support assetbundle name: other_x"});
    // The name does not belong to the mainapp pack and is refused before a request goes out.
    EXPECT_EQ(server.Requests("/ab/other_x"), 0);
}

TEST_F(PreloadTest, BackgroundFetchHandsMissingBundlesToTheQueueWhichSendsAndForgetsThem) {
    engine::RoutineHandle h = manager->StartCoroutine(manager->BackgroundDownloadAssetBundles({"mainapp_ui", "mainapp_data"}));
    // The missing bundle is handed to the queue, which keeps it at least until the frame
    // after it sent it (and may have forgotten it by the time the routine has ended).
    const std::string path = manager->ResRoot() + "mainapp_ui";
    // The null check comes first because the queue may not exist yet in the early frames.
    Pump([&] { return manager->Downloader() && manager->Downloader()->ContainsTask(path); });
    Pump([&h] { return h.done(); });
    // The bundle on disk opened at once.
    EXPECT_TRUE(AssetBundleManager::GetCachedAssetBundle("mainapp_data", ""));
    Pump([this] { return manager->Downloader()->taskDic.empty(); });
    EXPECT_EQ(manager->Downloader()->Count(), 0);
    // The queue only sends the request; the bundle is not open afterwards.
    EXPECT_FALSE(AssetBundleManager::GetCachedAssetBundle("mainapp_ui", ""));
}

TEST_F(PreloadTest, GivenBundlesComeBackInOrderAreClosedAgainForAPreloadAndTheFirstErrorRejects) {
    std::vector<AssetBundleManager::Bundle> got;
    std::vector<float> progress;
    bool finished = false;
    // Resets only the finished flag; the bundles and progress values from an earlier run stay
    // until the test clears them.
    auto run = [&](std::vector<std::string> names, bool isPreload, std::vector<std::string>* rejected) {
        finished = false;
        engine::RoutineHandle h = manager->StartCoroutine(manager->PreloadGivenAssetBundlesCoroutine(
            std::move(names), [&progress](float p) { progress.push_back(p); },
            [&](const std::vector<AssetBundleManager::Bundle>& b) {
                got = b;
                finished = true;
            },
            [rejected](const std::exception& e) { rejected->push_back(e.what()); }, isPreload));
        Pump([&h] { return h.done(); });
    };
    std::vector<std::string> rejected;
    run({"mainapp_data"}, false, &rejected);
    ASSERT_TRUE(finished);
    ASSERT_EQ(got.size(), 1u);
    // An ordinary load leaves the bundle open, and the cache holds the same object that the
    // callback received.
    EXPECT_EQ(got[0], AssetBundleManager::GetCachedAssetBundle("mainapp_data", ""));
    got.clear();

    // The bundle is still open from the first run; a preload closes it all the same and passes on
    // an empty list.
    run({"mainapp_data"}, true, &rejected);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(AssetBundleManager::GetCachedAssetBundle("mainapp_data", ""));
    // One value per run: with a single name the first bundle already makes the progress 1.
    EXPECT_EQ(progress, (std::vector<float>{1.f, 1.f}));

    // mainapp_ui is on no disk: the group stops there.
    run({"mainapp_ui", "mainapp_data"}, false, &rejected);
    EXPECT_FALSE(finished);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_NE(rejected[0].find("Error Fetch:" + manager->ResRoot() + "mainapp_ui"), std::string::npos) << rejected[0];
    // The data bundle is on disk and could have opened, so its absence shows that names are taken
    // in order and the first error ends the group.
    EXPECT_FALSE(AssetBundleManager::GetCachedAssetBundle("mainapp_data", ""));
}

}  // namespace
