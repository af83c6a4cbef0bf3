// The resumable downloader against a loopback server that misbehaves on request.
#include "base/WebRequestDownload.h"
#include "base/URLVerifier.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"
#include "tests/support/RangeServer.h"

// POSIX leaves this declaration to the program; the kill test copies it to build the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;
using Code = WebRequestDownload::ErrorCodeEnum;
using testsupport::Misbehaviour;
using testsupport::RangeServer;

namespace {

// A fixed seed gives the same bytes on each run, and random content makes a shifted, doubled or
// missing piece visible when files are compared.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Waits for the pool threads to finish the transfer; a hang fails the test instead of
// blocking the run.
// Waits (at most 20 s of real time) until done() holds.
template <class Done>
bool WaitFor(Done done) {
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > cap) return false;
        std::this_thread::yield();
    }
    return true;
}

// isDone can hold before the error callback has run, so a test that counts errors while the
// request is alive has to wait for the count as well.
bool WaitDone(const WebRequestDownload& d) { return WaitFor([&d] { return d.isDone(); }); }

// Serves 200 KiB of known bytes as a.bin and names the two files a download works with: the
// target, and beside it the partial with ".download" appended. Misbehaviour is set per path and
// used up by requests, one unless times says otherwise, so a test arms it right before the run
// that should meet it.
class DownloadTest : public testsupport::EngineTest {
protected:
    static constexpr std::size_t kSize = 200 * 1024;

    void SetUp() override {
        EngineTest::SetUp();
        source = RandomBytes(kSize, 7);
        server.Put("/pack/a.bin", source);
        server.Start();
        root = (dataDir / "dl").string();
        target = fs::path(root) / "a.bin";
        partial = fs::path(root) / "a.bin.download";
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }

    // One download of "a.bin" into root; counts the callbacks.
    Code Run(int timeoutMs = 2000) {
        // A new object for each run, so whatever a later run resumes from can only have come from
        // the disk.
        WebRequestDownload d(server.Url("/pack/"));
        d.SetTimeoutMs(timeoutMs);
        errors = 0;
        finalReports = 0;
        d.Start(root, "a.bin", 0,
                [this](WebRequestDownload&, std::int64_t bytes, float, float p) {
                    // The closing report is recognised by zero new bytes at progress 1; reports
                    // that carry data are not counted.
                    if (bytes == 0 && p == 1.f) ++finalReports;
                    EXPECT_GE(p, 0.f);
                    EXPECT_LE(p, 1.f);
                },
                [this](WebRequestDownload&) { ++errors; }, 0);
        EXPECT_TRUE(WaitDone(d)) << "the download never ended";
        return d.errorCode();
    }

    // A cut run leaves data plus the 32-digit trailer.
    void ExpectResumablePartial(std::size_t bytes) {
        ASSERT_TRUE(fs::exists(partial));
        const std::string p = testsupport::ReadAll(partial);
        // ASSERT leaves only this helper, not the calling test; it keeps the substr calls below
        // from running on a file of the wrong size.
        ASSERT_EQ(p.size(), bytes + 32);
        EXPECT_EQ(p.substr(0, bytes), source.substr(0, bytes));
        EXPECT_EQ(p.substr(bytes).find_first_not_of("0123456789"), std::string::npos);
    }

    RangeServer server;
    std::string source;
    std::string root;
    fs::path target;
    fs::path partial;
    // Atomic because the callbacks arrive on the downloader's threads while the test thread reads
    // the counts.
    std::atomic<int> errors{0};
    std::atomic<int> finalReports{0};
};

TEST_F(DownloadTest, WholeFileArrivesAndReportsOnce) {
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), source);
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(finalReports, 1);
}

TEST_F(DownloadTest, CutAtAnyByteResumesToTheSameFileWithoutRefetching) {
    // The cuts cover the first byte, both sides of 1 KiB, an uneven spot just past 64 KiB (65553)
    // and the last byte but one (204799).
    for (std::int64_t cut : {std::int64_t{1}, std::int64_t{1023}, std::int64_t{1024}, std::int64_t{65536 + 17},
                             static_cast<std::int64_t>(kSize - 1)}) {
        SCOPED_TRACE(cut);
        fs::remove_all(root);
        server.Misbehave("/pack/a.bin", Misbehaviour{.cutAt = cut});
        // Taken before the first run, so the difference at the end covers both the cut transfer
        // and the resumed one.
        const std::int64_t sentBefore = server.BytesSent("/pack/a.bin");
        EXPECT_EQ(Run(), Code::DownloadError);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(finalReports, 0);
        // The target must not appear until the file is whole; until then the data lives in the
        // partial.
        EXPECT_FALSE(fs::exists(target));
        ExpectResumablePartial(static_cast<std::size_t>(cut));

        const int requestsBefore = server.Requests("/pack/a.bin");
        EXPECT_EQ(Run(), Code::None);
        EXPECT_EQ(testsupport::ReadAll(target), source);
        EXPECT_FALSE(fs::exists(partial));
        // Asked whether the copy changed (304), then fetched only the rest.
        const auto headers = server.RequestHeaders("/pack/a.bin");
        // ASSERT guards the index below, which reads the second to last header set.
        ASSERT_EQ(server.Requests("/pack/a.bin") - requestsBefore, 2);
        EXPECT_EQ(headers[headers.size() - 2].count("If-Modified-Since"), 1u);
        EXPECT_EQ(headers.back().find("Range")->second, "bytes=" + std::to_string(cut) + "-");
        // For a cut at 1023 the first run sends 1023 bytes and the second 203777, together the
        // 204800 of the file: no byte travels twice.
        EXPECT_EQ(server.BytesSent("/pack/a.bin") - sentBefore, static_cast<std::int64_t>(kSize));
    }
}

TEST_F(DownloadTest, ChangedServerCopyIsFetchedFromTheStart) {
    // Leaves 5000 old bytes on disk against a new copy of 3000; writing over them without
    // truncating would keep 2000 stale bytes at the end.
    server.Misbehave("/pack/a.bin", Misbehaviour{.cutAt = 5000});
    EXPECT_EQ(Run(), Code::DownloadError);
    // Shorter than what is on disk: the old bytes must not survive past its end.
    const std::string changed = RandomBytes(3000, 8);
    server.Put("/pack/a.bin", changed, RangeServer::kChangedLastModified);
    source = changed;
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), changed);
}

TEST_F(DownloadTest, StalledBodyTimesOutAndResumesLater) {
    server.Misbehave("/pack/a.bin", Misbehaviour{.stallAt = 4096});
    // A short timeout keeps the test quick, since the server sends nothing more after byte 4096
    // and the run can end only by timing out.
    EXPECT_EQ(Run(150), Code::TimeOut);
    EXPECT_EQ(errors, 1);
    ExpectResumablePartial(4096);
    server.Release();
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), source);
}

TEST_F(DownloadTest, AnswerWithoutBodyTimesOutAndKeepsTheEarlierPartial) {
    server.Misbehave("/pack/a.bin", Misbehaviour{.cutAt = 3000});
    EXPECT_EQ(Run(), Code::DownloadError);
    const std::string before = testsupport::ReadAll(partial);
    // The 304 arrives, then the ranged request gets headers but no byte.
    server.Misbehave("/pack/a.bin", Misbehaviour{.stallAt = 3000, .times = 2});
    EXPECT_EQ(Run(150), Code::TimeOut);
    // The partial keeps its data and trailer although a second attempt failed in between, so it
    // can still be resumed from byte 3000.
    EXPECT_EQ(testsupport::ReadAll(partial), before);
}

TEST_F(DownloadTest, ErrorStatusesLeaveTargetAndPartialAsTheyWere) {
    struct Case {
        int status;
        Code code;
    };
    // 404 and 403 have codes of their own; the two server errors both map to NoResponse.
    for (const Case c : {Case{404, Code::NotFound}, Case{403, Code::Forbidden}, Case{500, Code::NoResponse},
                         Case{503, Code::NoResponse}}) {
        SCOPED_TRACE(c.status);
        fs::remove_all(root);
        // An older finished file sits next to the partial, and a failing request must damage
        // neither.
        testsupport::WriteAll(target, "the good old file");
        server.Misbehave("/pack/a.bin", Misbehaviour{.cutAt = 2048});
        EXPECT_EQ(Run(), Code::DownloadError);
        const std::string before = testsupport::ReadAll(partial);
        // Used up by the first request of the run, so the error is met before any data could be
        // written.
        server.Misbehave("/pack/a.bin", Misbehaviour{.status = c.status});
        EXPECT_EQ(Run(), c.code);
        // Run zeroes the counters, so this counts the error of the second run only.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(finalReports, 0);
        EXPECT_EQ(testsupport::ReadAll(target), "the good old file");
        EXPECT_EQ(testsupport::ReadAll(partial), before);
    }
}

TEST_F(DownloadTest, ShortBodyFailsAndResumesToTheRealFile) {
    // The server announces 100 bytes more than it sends: 204900 promised, 204800 delivered. The
    // length check has to notice, although all the real data arrived.
    server.Misbehave("/pack/a.bin", Misbehaviour{.extraLength = 100});
    EXPECT_EQ(Run(), Code::DownloadError);
    EXPECT_FALSE(fs::exists(target));
    ExpectResumablePartial(kSize);
    // Everything is there already: the ranged request gets 416 and the file comes whole.
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), source);
}

TEST_F(DownloadTest, BodyOfUnknownLengthNeverReplacesTheTarget) {
    testsupport::WriteAll(target, "the good old file");
    server.Misbehave("/pack/a.bin", Misbehaviour{.chunked = true});
    // Without an announced length the downloader cannot tell a whole body from a cut one, so it
    // refuses the result. Unlike a cut run, this one leaves no partial to resume.
    EXPECT_EQ(Run(), Code::UnmatchedLength);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(finalReports, 0);
    EXPECT_EQ(testsupport::ReadAll(target), "the good old file");
    EXPECT_FALSE(fs::exists(partial));
}

TEST_F(DownloadTest, RangeStartingElsewhereIsNotAppended) {
    server.Misbehave("/pack/a.bin", Misbehaviour{.cutAt = 10000});
    EXPECT_EQ(Run(), Code::DownloadError);
    // Two times, because resuming takes two requests: the question whether the copy changed, then
    // the range itself. Appending a range with another start would corrupt the file, so the
    // comparison below would fail.
    server.Misbehave("/pack/a.bin", Misbehaviour{.wrongRangeStart = true, .times = 2});
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), source);
}

TEST_F(DownloadTest, UnusablePartialFilesStartFromEmpty) {
    // Three ways a partial can be unusable: 5 bytes are shorter than the 32-digit trailer, 32
    // digits are a trailer with no data before it, and 100 letters are long enough but do not end
    // in digits.
    for (const std::string& junk : {std::string("12345"), std::string(32, '7'), std::string(100, 'x')}) {
        SCOPED_TRACE(junk);
        fs::remove_all(root);
        testsupport::WriteAll(partial, junk);
        const auto before = server.RequestHeaders("/pack/a.bin").size();
        EXPECT_EQ(Run(), Code::None);
        EXPECT_EQ(testsupport::ReadAll(target), source);
        const auto headers = server.RequestHeaders("/pack/a.bin");
        // Exactly one request, without a range or a date: the junk is dropped before the server is
        // asked.
        ASSERT_EQ(headers.size(), before + 1);
        EXPECT_EQ(headers.back().count("Range"), 0u);
        EXPECT_EQ(headers.back().count("If-Modified-Since"), 0u);
    }
}

TEST_F(DownloadTest, CancelAndAbortEndTheRequestAsFailures) {
    WebRequestDownload idle(server.Url("/pack/"));
    // Cancelling a request that was never started must finish it at once, with no thread to wait
    // for.
    idle.Cancel();
    EXPECT_TRUE(idle.isDone());
    EXPECT_EQ(idle.errorCode(), Code::Cancel);

    // Both stall until the end of the test, so each ends only by the call.
    server.Put("/pack/b.bin", source);
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        // Each round has its own file, because the first transfer stays stalled on the server
        // while the second one starts.
        const std::string name = cancel ? "a.bin" : "b.bin";
        server.Misbehave("/pack/" + name, Misbehaviour{.stallAt = 8192});
        WebRequestDownload d(server.Url("/pack/"));
        std::atomic<int> errorCalls{0};
        d.Start(root, name, 0, nullptr, [&](WebRequestDownload&) { ++errorCalls; }, 0);
        // Makes sure the transfer is really under way; without it the call could arrive before the
        // request and test something else.
        server.WaitStalled("/pack/" + name);
        if (cancel) d.Cancel();
        else d.Abort();
        ASSERT_TRUE(WaitDone(d));
        EXPECT_EQ(d.errorCode(), cancel ? Code::Cancel : Code::Abort);
        // The request is done before its error is reported (a report may start it again).
        ASSERT_TRUE(WaitFor([&] { return errorCalls.load() > 0; }));
        EXPECT_EQ(errorCalls.load(), 1);
        EXPECT_FALSE(fs::exists(fs::path(root) / name));
    }
    // Lets the two stalled handlers finish before TearDown stops the server.
    server.Release();
}

TEST_F(DownloadTest, ProgressIsZeroUntilTheLengthIsKnown) {
    WebRequestDownload d(server.Url("/pack/"));
    EXPECT_EQ(d.progress(), 0.f);
    // A chunked body never announces its length, which is where a division by the total could go
    // wrong.
    server.Misbehave("/pack/a.bin", Misbehaviour{.chunked = true});
    std::atomic<bool> sane{true};
    d.Start(root, "a.bin", 0, [&](WebRequestDownload&, std::int64_t, float speed, float p) {
        // Written as a negated range check so that NaN fails too: a comparison with NaN is false,
        // while testing p < 0 or p > 1 would let it pass.
        if (!(p >= 0.f && p <= 1.f) || !(speed >= 0.f)) sane = false;
    }, nullptr, 0);
    ASSERT_TRUE(WaitDone(d));
    EXPECT_TRUE(sane);
}

TEST_F(DownloadTest, NonHttpAddressIsRefusedAtOnce) {
    WebRequestDownload d("file:///etc/");
    // A plain int will do, since the refusal is reported inside Start, on this thread, before it
    // returns.
    int calls = 0;
    d.Start(root, "hostname", 0, nullptr, [&](WebRequestDownload&) { ++calls; }, 0);
    EXPECT_TRUE(d.isDone());
    EXPECT_EQ(d.errorCode(), Code::NoResponse);
    EXPECT_EQ(calls, 1);
}

// Run in a child process by the kill test; skipped when run on its own.
TEST(DownloadKillChild, DownloadsUntilKilled) {
    const char* url = std::getenv("MV_KILL_CHILD_URL");
    const char* root = std::getenv("MV_KILL_CHILD_ROOT");
    if (!url || !root) GTEST_SKIP() << "runs only as the kill test's child";
    WebRequestDownload d(url);
    d.Start(root, "a.bin", 0, nullptr, nullptr, 0);
    // The wait ends after 20 seconds at the latest, so a child whose parent has died does not run
    // on.
    WaitDone(d);
}

TEST_F(DownloadTest, KilledProcessLeavesAPartialThatEndsByteIdentical) {
    const std::int64_t stallAt = kSize / 2;
    server.Misbehave("/pack/a.bin", Misbehaviour{.stallAt = stallAt});
    const std::string urlEnv = "MV_KILL_CHILD_URL=" + server.Url("/pack/");
    const std::string rootEnv = "MV_KILL_CHILD_ROOT=" + root;
    // The entries are bare pointers: urlEnv and rootEnv own the text and must live until the spawn
    // call, and the list has to end with a null pointer.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(urlEnv.c_str()));
    env.push_back(const_cast<char*>(rootEnv.c_str()));
    env.push_back(nullptr);
    // The child is this same test program, found through Linux's /proc and narrowed by the filter
    // to the one test that downloads.
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=DownloadKillChild.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()), 0);
    // The server has sent its half by now, but the child may not have written it yet, which is why
    // the loop below watches the file size.
    server.WaitStalled("/pack/a.bin");
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code ec;
    // With an error code, file_size returns the largest possible value for a missing file instead
    // of throwing, so the loop simply goes on until the file appears and is full.
    while (fs::file_size(partial, ec) != static_cast<std::uintmax_t>(stallAt) && std::chrono::steady_clock::now() < cap) {
        std::this_thread::yield();
    }
    // SIGKILL cannot be caught, so the child gets no chance to tidy up or write its trailer.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Proves that the child died from the signal; one that had ended by itself would have tested
    // an ordinary failure.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Exactly half the file, 102400 bytes, and no trailer, unlike the partial that
    // ExpectResumablePartial describes.
    ASSERT_EQ(testsupport::ReadAll(partial), source.substr(0, static_cast<std::size_t>(stallAt)));
    server.Release();

    // The partial now ends in file data rather than 32 digits, like the letters in
    // UnusablePartialFilesStartFromEmpty, and the run must still produce the right file.
    EXPECT_EQ(Run(), Code::None);
    EXPECT_EQ(testsupport::ReadAll(target), source);
    EXPECT_FALSE(fs::exists(partial));
}

TEST(URLVerifierTest, TakesTheFirstAddressOrNone) {
    // With no addresses to look at, Start finishes at once and gives no result, so callers have to
    // check the optional.
    URLVerifier empty({});
    empty.Start();
    EXPECT_TRUE(empty.IsDone());
    EXPECT_FALSE(empty.URL().has_value());

    URLVerifier two({"http://a/", "http://b/"});
    two.Start();
    while (!two.IsDone()) std::this_thread::yield();
    EXPECT_EQ(two.URL().value_or(""), "http://a/");
    two.Abort();
    // Abort withdraws the result even after the check has finished.
    EXPECT_FALSE(two.URL().has_value());
}

}  // namespace
