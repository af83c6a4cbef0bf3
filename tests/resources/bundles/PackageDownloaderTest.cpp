// The package downloader: the main app's missing bundles fetched from a loopback server,
// and every task ending, done or failed, whatever the server does.
#include "resources/bundles/PackageDownloader.h"

#include <gtest/gtest.h>

#include "tests/resources/bundles/PackFixture.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;
using testsupport::Misbehaviour;
using State = PackageDownloader::emState;

namespace {

class PackageDownloaderTest : public PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        Ship(1, {{"UI/a.json", std::string(20000, 'u')}, {"Data/d.json", "{}"}});
        ASSERT_TRUE(LaunchMain()->IsReady);
        engine::AssetBundle::UnloadAllAssetBundles(false);
        ui = testsupport::ReadAll(PackagedDir() / "mainapp_ui");
        server.Put("/cdn/AssetBundle/mainapp_ui", ui);
        fs::remove(InstalledDir() / "mainapp_ui");
        server.Start();
        downloader = engine::GameObject::Create("packages")->AddComponent<PackageDownloader>();
        downloader->SetTimeoutMs(300);
        downloader->OnUpdate.Add([this](PackageDownloader& d) { states.push_back(d.CurrentState); });
        downloader->OnDone.Add([this](PackageDownloader&) { ++done; });
    }
    void TearDown() override {
        server.Stop();
        PackTest::TearDown();
    }
    // Starts a task and steps frames until it has ended.
    bool Run() { return downloader->StartDownload({server.Url("/cdn")}, std::vector<std::string>{"mainapp"}) && Finish(); }
    bool Finish() { return Pump([this] { return downloader->IsDone; }); }

    testsupport::RangeServer server;
    PackageDownloader* downloader = nullptr;
    std::string ui;
    std::vector<State> states;
    int done = 0;
};

TEST_F(PackageDownloaderTest, MissingBundleIsFetchedIntoThePacksFolder) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(downloader->CurrentState, State::Completed) << logs.Dump();
    EXPECT_FALSE(downloader->IsFailed());
    EXPECT_EQ(testsupport::ReadAll(InstalledDir() / "mainapp_ui"), ui);
    EXPECT_EQ(server.Requests("/cdn/AssetBundle/mainapp_ui"), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(states.front(), State::VerifyURL);
    EXPECT_NE(std::find(states.begin(), states.end(), State::DownloadAssetBundle), states.end());
    EXPECT_EQ(downloader->CurrentStateTotalValue, static_cast<float>(ui.size()));
}

TEST_F(PackageDownloaderTest, EveryMisbehaviourEndsTheTaskFailedAndARetryResumes) {
    const std::int64_t size = static_cast<std::int64_t>(ui.size());
    struct Case {
        Misbehaviour server;
        std::string failure;  // how the transfer fails
        bool resumes;         // the next task asks only for the missing range
    };
    // A stall first, as a released server stalls no more.
    const std::vector<Case> cases = {
        {{.stallAt = size / 3}, "TimeOut", true},
        {{.status = 404}, "NotFound", false},
        {{.cutAt = size / 2}, "DownloadError", true},
        {{.extraLength = 100}, "DownloadError", false},
    };
    for (const auto& [m, failure, resumes] : cases) {
        SCOPED_TRACE(failure + " status " + std::to_string(m.status) + " cut " + std::to_string(m.cutAt));
        logs.Clear();
        server.Misbehave("/cdn/AssetBundle/mainapp_ui", m);
        done = 0;
        // Only the stall waits out the time-out; a loaded machine must not turn the other
        // failures, or the retry, into time-outs.
        downloader->SetTimeoutMs(m.stallAt > 0 ? 300 : 10000);
        ASSERT_TRUE(Run()) << "the task never ended";
        EXPECT_EQ(downloader->CurrentState, State::Failed);
        EXPECT_EQ(logs.Count("==>ERROR_CODE:" + failure), 1) << logs.Dump();
        EXPECT_EQ(downloader->ErrorCode, emErrorCode::DownloadAssetBundleFailed);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(fs::exists(InstalledDir() / "mainapp_ui"));
        server.Release();
        // The next task fetches what is still missing; a cut body resumes where it ended.
        const std::size_t before = server.RequestHeaders("/cdn/AssetBundle/mainapp_ui").size();
        downloader->SetTimeoutMs(10000);
        ASSERT_TRUE(Run());
        EXPECT_EQ(downloader->CurrentState, State::Completed) << logs.Dump();
        const auto headers = server.RequestHeaders("/cdn/AssetBundle/mainapp_ui");
        const bool ranged = std::any_of(headers.begin() + static_cast<std::ptrdiff_t>(before), headers.end(),
                                        [&](const httplib::Headers& h) { return h.count("Range") > 0; });
        if (resumes) {
            EXPECT_TRUE(ranged);
        }
        EXPECT_EQ(testsupport::ReadAll(InstalledDir() / "mainapp_ui"), ui);
        fs::remove(InstalledDir() / "mainapp_ui");
    }
}

TEST_F(PackageDownloaderTest, RefusalsAndTheNothingMissingCase) {
    // Before the main bundle manager is ready nothing starts.
    AssetBundleManager::Instance()->IsReady = false;
    EXPECT_FALSE(downloader->StartDownload({server.Url("/cdn")}, std::vector<std::string>{"mainapp"}));
    EXPECT_EQ(downloader->CurrentState, State::None);
    AssetBundleManager::Instance()->IsReady = true;

    EXPECT_TRUE(downloader->StartDownload({}, std::vector<std::string>{"mainapp"}));
    EXPECT_FALSE(downloader->StartDownload({server.Url("/cdn")}, std::vector<std::string>{"mainapp"}));  // one task at a time
    ASSERT_TRUE(Finish());
    EXPECT_EQ(downloader->ErrorCode, emErrorCode::InvalidURL);

    ASSERT_TRUE(downloader->StartDownload({server.Url("/cdn")}, std::nullopt));
    ASSERT_TRUE(Finish());
    EXPECT_EQ(downloader->ErrorCode, emErrorCode::InvalidPackageName);

    testsupport::WriteAll(InstalledDir() / "mainapp_ui", ui);
    ASSERT_TRUE(Run());
    EXPECT_EQ(downloader->CurrentState, State::Completed);
    EXPECT_EQ(server.Requests("/cdn/AssetBundle/mainapp_ui"), 0);

    downloader->CancelDownload();
    EXPECT_EQ(downloader->CurrentState, State::Cancel);
    EXPECT_TRUE(downloader->IsDone);
}

}  // namespace
