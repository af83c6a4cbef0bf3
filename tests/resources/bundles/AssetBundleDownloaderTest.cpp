// The bundle file downloader: every name ends once, completed or failed, and the batch
// ends whatever the server does.
#include "resources/bundles/AssetBundleDownloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/Compress.h"
#include "platform/KeepAwake.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;
using testsupport::Misbehaviour;

namespace {

// Runs batches through the downloader against a local server and checks which names end completed
// or failed, the byte totals and the files left on disk. SetUp serves the payloads and builds a
// manifest for them, and each test starts a batch, waits with WaitDone and then reads the lists.
// The downloaders here get one connection, so a transfer that hangs or fails would hold up those
// behind it. Tests that need a stall set it on the server before Start.
class BundleDownloaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server.Put("/ab/pack_a", std::string(3000, 'a'));
        testsupport::WriteAll(dataDir / "plain_b", std::string(5000, 'b'));
        // The archive is made at run time and read back, so its size is known only now and has to
        // be spliced into the manifest as CompressSize.
        ASSERT_TRUE(Compress::CompressFileLZMA((dataDir / "plain_b").string(), (dataDir / "pack_b.7z").string()));
        packedB = testsupport::ReadAll(dataDir / "pack_b.7z");
        server.Put("/ab/pack_b.7z", packedB);
        server.Put("/ab/pack_slow", std::string(4000, 's'));
        server.Start();
        // pack_c is listed here but was not put on the server, so it passes the manifest lookup
        // and fails in the transfer.
        manifest = ResourcesManifest::LoadContent(R"({"AssetBundles": {
            "pack_a": {"AssetBundleName": "pack_a", "Size": 3000},
            "pack_b": {"AssetBundleName": "pack_b", "Size": 5000, "IsCompress": true, "CompressSize": )" +
                                                  std::to_string(packedB.size()) + R"(},
            "pack_c": {"AssetBundleName": "pack_c", "Size": 10},
            "pack_slow": {"AssetBundleName": "pack_slow", "Size": 4000}}})");
        ASSERT_TRUE(manifest);
        root = (dataDir / "out").string();
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }
    // Gives up after 20 seconds and returns the state at that point, so a batch that hangs fails
    // the caller's assertion instead of blocking the run.
    bool WaitDone(const AssetBundleDownloader& d) {
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!d.IsDone() && std::chrono::steady_clock::now() < cap) std::this_thread::yield();
        return d.IsDone();
    }

    testsupport::RangeServer server;
    std::shared_ptr<ResourcesManifest> manifest;
    std::string packedB;
    std::string root;
};

TEST_F(BundleDownloaderTest, EveryNameEndsOnceAndAFailureDoesNotStallTheBatch) {
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    // A failed transfer first: with one connection, the rest must still go.
    ASSERT_TRUE(d.Start(root, {"pack_c", "pack_a", "unknown", "pack_b", "pack_a"}, manifest));
    ASSERT_TRUE(WaitDone(d));
    EXPECT_EQ(d.CompleteDownloads(), (std::vector<std::string>{"pack_a", "pack_b"}));
    // Sorted because the order of failures is not part of what is checked: a name the manifest
    // lacks and a failed transfer may be noted at different times.
    auto failed = d.FailedDownloads();
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector<std::string>{"pack_c", "unknown"}));
    EXPECT_TRUE(d.ImcompleteDownloads().empty());
    EXPECT_EQ(d.ErrorCode(), emErrorCode::DownloadFailed);
    // The repeated pack_a counts once, pack_b counts with its compressed size rather than 5000,
    // and "unknown" has no record and adds nothing. The failed pack_c still adds its 10 bytes.
    EXPECT_EQ(d.TotalSize(), static_cast<std::int64_t>(3000 + 10 + packedB.size()));
    // The total without pack_c's 10 bytes, since a failed transfer does not count as completed.
    EXPECT_EQ(d.CompletedSize(), static_cast<std::int64_t>(3000 + packedB.size()));
    EXPECT_EQ(testsupport::ReadAll(fs::path(root) / "pack_a"), std::string(3000, 'a'));
    EXPECT_EQ(testsupport::ReadAll(fs::path(root) / "pack_b"), std::string(5000, 'b'));
    // The archive is removed once it is unpacked, leaving just the plain file.
    EXPECT_FALSE(fs::exists(fs::path(root) / "pack_b.7z"));
}

TEST_F(BundleDownloaderTest, FailedUnpackIsAFailure) {
    server.Put("/ab/pack_b.7z", "not lzma at all");
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    ASSERT_TRUE(d.Start(root, {"pack_b"}, manifest));
    ASSERT_TRUE(WaitDone(d));
    EXPECT_TRUE(d.CompleteDownloads().empty());
    // A failure is listed under the fetched file's name, with .7z, while a completed pack is
    // listed without it.
    EXPECT_EQ(d.FailedDownloads(), std::vector<std::string>{"pack_b.7z"});
    EXPECT_EQ(d.ErrorCode(), emErrorCode::DownloadFailed);
    EXPECT_FALSE(fs::exists(fs::path(root) / "pack_b"));
}

TEST_F(BundleDownloaderTest, StalledServerEndsTheBatchThroughTheTimeOut) {
    server.Misbehave("/ab/pack_slow", Misbehaviour{.stallAt = 1000});
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    // 150 ms is far below WaitDone's 20 seconds, so the downloader's own timeout ends the stall.
    d.SetTimeoutMs(150);
    ASSERT_TRUE(d.Start(root, {"pack_slow", "pack_a"}, manifest));
    ASSERT_TRUE(WaitDone(d));
    // With one connection, pack_a can finish only after the stalled transfer has been given up.
    EXPECT_EQ(d.CompleteDownloads(), std::vector<std::string>{"pack_a"});
    EXPECT_EQ(d.FailedDownloads(), std::vector<std::string>{"pack_slow"});
}

TEST_F(BundleDownloaderTest, SecondStartAbortsTheFirstAndRunsTheNewList) {
    server.Misbehave("/ab/pack_slow", Misbehaviour{.stallAt = 1000});
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    ASSERT_TRUE(d.Start(root, {"pack_slow"}, manifest));
    // Waiting for the stall makes sure the second Start meets a transfer in flight, not one that
    // has yet to begin.
    server.WaitStalled("/ab/pack_slow");
    ASSERT_TRUE(d.Start(root, {"pack_a"}, manifest));
    ASSERT_TRUE(WaitDone(d));
    EXPECT_EQ(d.CompleteDownloads(), std::vector<std::string>{"pack_a"});
    // The aborted pack_slow must not turn up as a failure of the new batch, nor leave an error
    // code behind.
    EXPECT_TRUE(d.FailedDownloads().empty());
    EXPECT_EQ(d.ErrorCode(), emErrorCode::None);
    server.Release();
}

TEST_F(BundleDownloaderTest, EmptyListIsDoneAndNoManifestIsRefused) {
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    EXPECT_TRUE(d.Start(root, {}, manifest));
    EXPECT_TRUE(d.IsDone());
    EXPECT_FALSE(d.IsFailed());
    // A refused Start still leaves the downloader done, so a caller polling IsDone does not wait
    // forever.
    EXPECT_FALSE(d.Start(root, {"pack_a"}, nullptr));
    EXPECT_TRUE(d.IsDone());
    EXPECT_EQ(d.ErrorCode(), emErrorCode::ParameterError);
}

TEST_F(BundleDownloaderTest, ScreenStaysAwakeFromTheFirstTransferOnAndAfterTheBatch) {
    using platform::KeepAwake;
    // The settings are static and outlive a test, so they are reset before the check and again at
    // the end.
    KeepAwake::Reset();
    ASSERT_EQ(KeepAwake::sleepTimeout(), KeepAwake::SystemSetting);
    server.Misbehave("/ab/pack_slow", Misbehaviour{.stallAt = 1000});
    AssetBundleDownloader d(server.Url("/ab/"), 1);
    ASSERT_TRUE(d.Start(root, {"pack_a", "pack_slow"}, manifest));
    server.WaitStalled("/ab/pack_slow");
    EXPECT_EQ(KeepAwake::sleepTimeout(), KeepAwake::NeverSleep);
    EXPECT_TRUE(KeepAwake::runInBackground());
    server.Release();
    ASSERT_TRUE(WaitDone(d));
    EXPECT_EQ(KeepAwake::sleepTimeout(), KeepAwake::NeverSleep);
    EXPECT_TRUE(KeepAwake::runInBackground());
    KeepAwake::Reset();
}

}  // namespace
