/*
 * Runs web requests against a real HTTP server on the loopback address, with the server on its own
 * thread and the test stepping engine frames until a request is done. Some handlers stop at a gate
 * that the test opens, which gives it control over which transfers overlap. Handlers report back
 * through atomics. The tests cover answers and errors, timeouts, redirects, the connection limit,
 * dropped requests and streamed transfers on a pool thread.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/network/HostConnectionLimit.h"
#include "engine/network/WebRequest.h"
#include "engine/network/WorkerPool.h"
#include "tests/support/EngineTest.h"

namespace {

// Holds handlers until the test opens it; opened at the end of every test so the server
// can stop.
class Gate {
public:
    // The caller is counted while it is held here. Waiting on the condition variable lets go of
    // the mutex, so Open and Waiting can get in meanwhile.
    void Wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        // Bounded so a failing test cannot hang the server thread.
        cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        // wait_for has taken the mutex again by now, so the count is changed under the lock on
        // both sides.
        --waiting_;
    }
    // The gate stays open once opened: handlers that come later pass without stopping, and opening
    // it twice does no harm.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    int Waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
    int waiting_ = 0;
};

class WebRequestTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Answer", "42");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server error", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Sign") + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wait, so a test that sees 1 knows the request has reached the
            // server and still has its answer to come.
            ++slowEntered_;
            gate_.Wait();
            res.set_content("late", "text/plain");
        });
        server_.Get("/fast", [this](const httplib::Request&, httplib::Response& res) {
            // Stored before the answer is sent, so the value is final for a test that already has
            // the answer.
            fastSawSlowRunning_ = gate_.Waiting() > 0;
            res.set_content("fast", "text/plain");
        });
        server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Last-Modified", "Wed, 14 Jan 2026 10:00:00 GMT");
            res.set_content("0123456789", "application/octet-stream");
        });
        // /hop/N redirects to /hop/N-1; /hop/0 answers.
        server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The pattern admits digits only, so the capture converts to a number; /hop/2 leads to
            // /hop/1 and then to /hop/0, two redirects in all.
            const int n = std::stoi(req.matches[1]);
            if (n == 0) {
                res.set_content("arrived", "text/plain");
            } else {
                res.set_redirect("/hop/" + std::to_string(n - 1));
            }
        });
        // The system picks a free port, so test programs running side by side do not collide. Url
        // needs the number, so binding comes before any request.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the listen loop runs would be lost and the join would hang.
        while (!server_.is_running()) std::this_thread::yield();
    }

    void TearDown() override {
        // The gate opens first: the join would otherwise have to wait for a held handler to reach
        // its ten-second bound.
        gate_.Open();
        server_.stop();
        // The thread was not started if set-up stopped at the port check, and joining it then
        // would throw.
        if (thread_.joinable()) thread_.join();
        // The limit is static and one test lowers it to 1; without this line that would slow or
        // block requests in later tests.
        engine::HostConnectionLimit::SetDefaultConnectionLimit(engine::HostConnectionLimit::kDefaultLimit);
        EngineTest::TearDown();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Runs frames until the condition holds; bounded by real time, never sleeping.
    template <class Fn>
    bool StepUntil(Fn done, double seconds = 10) {
        // The steady clock is used because engine time is stepped by the test and says nothing
        // about how long the server really takes.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The condition is tested before the clock, so one that already holds returns true
            // without running a frame.
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::yield();
        }
        return true;
    }

    // True means only that the request has ended; a timeout or a refused connection counts too, so
    // callers check the error themselves.
    bool Finish(engine::WebRequest& r) {
        return StepUntil([&] { return r.isDone(); });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    Gate gate_;
    // Atomic because server threads write these while the test thread reads them.
    std::atomic<int> slowEntered_{0};
    std::atomic<bool> fastSawSlowRunning_{false};
};

TEST_F(WebRequestTest, AnswersCarryStatusAndBodyWithoutAnError) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    };
    for (const Case& c : {Case{"/ok", 200, "hello"}, Case{"/missing", 404, "no such page"}, Case{"/broken", 500, "server error"}}) {
        SCOPED_TRACE(c.path);
        auto r = engine::WebRequest::Get(Url(c.path));
        r->Send();
        ASSERT_TRUE(Finish(*r));
        EXPECT_EQ(r->responseCode(), c.status);
        EXPECT_EQ(r->text(), c.body);
        // A 404 or a 500 is still an answer from the server, so the error stays empty; callers
        // have to look at the status.
        EXPECT_EQ(r->error(), "");
        EXPECT_FLOAT_EQ(r->downloadProgress(), 1.f);
        EXPECT_EQ(r->downloadedBytes(), std::string(c.body).size());
    }
    auto r = engine::WebRequest::Get(Url("/ok"));
    r->Send();
    ASSERT_TRUE(Finish(*r));
    // The server sent X-Answer: header names are looked up without regard to case.
    EXPECT_EQ(r->GetResponseHeader("x-answer"), "42");
}

TEST_F(WebRequestTest, PostSendsHeadersAndBody) {
    auto r = engine::WebRequest::Post(Url("/echo"), R"({"a":1})", "application/json");
    r->SetRequestHeader("X-Sign", "abc");
    r->Send();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->responseCode(), 200);
    // The handler joins the signature header, the content type and the body with bars, so one
    // comparison covers all three.
    EXPECT_EQ(r->text(), R"(abc|application/json|{"a":1})");
}

TEST_F(WebRequestTest, CompletesOnTheMainThreadDuringAFrame) {
    auto r = engine::WebRequest::Get(Url("/ok"));
    bool onMain = false;
    long frameAtCompletion = -1;
    int calls = 0;
    const long frameAtSend = engine::Time::frameCount();
    r->Send([&](engine::WebRequest& done) {
        ++calls;
        onMain = engine::Engine::IsMainThread();
        frameAtCompletion = engine::Time::frameCount();
        EXPECT_TRUE(done.isDone());
    });
    // No frame has run since Send, so the request may not be done yet, however quickly the server
    // answered.
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(Finish(*r));
    // Further frames would bring out a second call of the handler.
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_GE(frameAtCompletion, frameAtSend);
}

TEST_F(WebRequestTest, SlowAnswerPastTheTimeoutFailsWithRequestTimeout) {
    auto r = engine::WebRequest::Get(Url("/slow"));
    // The gate stays shut until tear-down, so only this timeout can end the request; 0.3 s is far
    // below the gate's own bound of 10 s.
    r->SetTimeout(0.3);
    r->Send();
    ASSERT_TRUE(Finish(*r));
    EXPECT_EQ(r->error(), "Request timeout");
    EXPECT_EQ(r->failure(), engine::HttpFailure::Timeout);
    EXPECT_EQ(r->text(), "");
}

TEST_F(WebRequestTest, RedirectsFollowUpToTheLimit) {
    // The limit counts redirects followed: three hops with a limit of 3 arrive, while four hops
    // with the same limit fail.
    auto within = engine::WebRequest::Get(Url("/hop/3"));
    within->SetRedirectLimit(3);
    within->Send();
    auto beyond = engine::WebRequest::Get(Url("/hop/4"));
    beyond->SetRedirectLimit(3);
    beyond->Send();
    auto none = engine::WebRequest::Get(Url("/hop/1"));
    none->SetRedirectLimit(0);
    none->Send();
    ASSERT_TRUE(Finish(*within) && Finish(*beyond) && Finish(*none));

    EXPECT_EQ(within->responseCode(), 200);
    EXPECT_EQ(within->text(), "arrived");
    EXPECT_EQ(within->error(), "");

    EXPECT_EQ(beyond->error(), "Redirect limit exceeded");
    EXPECT_EQ(beyond->failure(), engine::HttpFailure::Redirects);

    // With a limit of 0 nothing is followed, and the redirect itself is handed over as an ordinary
    // answer. That is not an error, unlike running past a limit above 0.
    EXPECT_EQ(none->responseCode(), 302);
    EXPECT_EQ(none->error(), "");
}

TEST_F(WebRequestTest, RefusedAndMalformedAddressesCompleteWithAnError) {
    // A port bound but not listening refuses connections; holding it until the end keeps
    // other tests running in parallel from taking it.
    int freePort = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose one; getsockname then tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The port is stored in network byte order and has to be turned round before it goes into the
    // address text.
    freePort = ntohs(addr.sin_port);
    auto refused = engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(freePort) + "/x");
    refused->SetTimeout(2);
    refused->Send();
    auto malformed = engine::WebRequest::Get("not a url");
    malformed->SetTimeout(2);
    malformed->Send();
    // The outcome is kept in a variable so that the socket is closed before the assertion, which
    // leaves the test on failure.
    const bool finished = Finish(*refused) && Finish(*malformed);
    ::close(fd);
    ASSERT_TRUE(finished);
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");
    EXPECT_EQ(refused->failure(), engine::HttpFailure::Connect);
    // No answer arrived, so there is no status, and 0 stands for that.
    EXPECT_EQ(refused->responseCode(), 0);
    EXPECT_NE(malformed->error(), "");
    // The bad address has to fail for its own reason, not by waiting out its two seconds.
    EXPECT_NE(malformed->error(), "Request timeout");
}

TEST_F(WebRequestTest, ConnectionsPerServerWaitForAFreeSlot) {
    // Set before the first request, so that the second one to the same server finds no free slot.
    engine::HostConnectionLimit::SetDefaultConnectionLimit(1);
    const std::string server = engine::HostConnectionLimit::ServerOf(Url("/"));
    auto slow = engine::WebRequest::Get(Url("/slow"));
    slow->Send();
    // Waits until the slow request is inside its handler and so holds the only slot; sent earlier,
    // the fast one might take it first.
    ASSERT_TRUE(StepUntil([&] { return slowEntered_ == 1; }));
    auto fast = engine::WebRequest::Get(Url("/fast"));
    fast->Send();
    ASSERT_TRUE(StepUntil([&] { return engine::HostConnectionLimit::Waiting(server) == 1; }));
    EXPECT_EQ(engine::HostConnectionLimit::InUse(server), 1);
    EXPECT_FALSE(fast->isDone());

    // Releasing the slow handler lets its request end, which frees the slot for the fast one.
    gate_.Open();
    ASSERT_TRUE(Finish(*slow) && Finish(*fast));
    EXPECT_EQ(fast->text(), "fast");
    // The fast handler would have recorded true if a slow one had still been held at the gate, so
    // false shows that the two did not overlap.
    EXPECT_FALSE(fastSawSlowRunning_);
    EXPECT_EQ(engine::HostConnectionLimit::InUse(server), 0);
}

TEST_F(WebRequestTest, DroppingTheRequestAbortsItWithoutCompleting) {
    bool completed = false;
    {
        // The handle lives only in this block; leaving it drops the request while the server is
        // still holding the answer.
        auto r = engine::WebRequest::Get(Url("/slow"));
        r->Send([&](engine::WebRequest&) { completed = true; });
        ASSERT_TRUE(StepUntil([&] { return slowEntered_ == 1; }));
    }
    gate_.Open();
    const std::string server = engine::HostConnectionLimit::ServerOf(Url("/"));
    // The abandoned transfer has to give its slot back, or later requests to this server would
    // have one fewer.
    ASSERT_TRUE(StepUntil([&] { return engine::HostConnectionLimit::InUse(server) == 0; }));
    // Gives a completion that was still queued the chance to run, so that the check below means
    // something.
    Step(2);
    EXPECT_FALSE(completed);
}

TEST_F(WebRequestTest, PoolThreadTransfersStreamTheBodyAndHonourRanges) {
    std::mutex mutex;
    std::string streamed;
    long announced = 0;
    std::string lastModified;
    engine::HttpResult result;
    std::atomic<bool> finished{false};
    // The transfer runs on a pool thread and writes into locals of the test, so these are guarded
    // by the mutex and the test waits for finished before reading them.
    engine::WorkerPool::Shared().Submit([&] {
        engine::HttpRequestOptions options;
        options.url = Url("/file");
        // Bytes from offset 4 of the ten-byte file are the six in 456789. Asking for identity
        // keeps the body uncompressed, so offsets match the file's own bytes.
        options.headers = {{"Range", "bytes=4-"}, {"Accept-Encoding", "identity"}};
        options.keepAlive = false;
        options.timeoutSeconds = 5;
        options.onResponse = [&](long status, const engine::HttpHeaders& headers) {
            std::lock_guard lock(mutex);
            announced = status;
            for (auto& [k, v] : headers) {
                if (k == "Last-Modified") lastModified = v;
            }
        };
        options.onBody = [&](const char* data, std::size_t size) {
            std::lock_guard lock(mutex);
            streamed.append(data, size);
            // Returning true asks for more; returning false ends the transfer, as the last part of
            // this test shows.
            return true;
        };
        // Called without holding the mutex, since both callbacks lock it during the transfer and
        // would wait for ever.
        auto r = engine::HttpTransfer::Perform(options);
        std::lock_guard lock(mutex);
        result = std::move(r);
        // Set last, after the result is in place, so a test that sees true finds the result
        // complete.
        finished = true;
    });
    ASSERT_TRUE(StepUntil([&] { return finished.load(); }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(announced, 206);
    EXPECT_EQ(result.statusCode, 206);
    EXPECT_EQ(streamed, "456789");
    EXPECT_EQ(result.body, "") << "a streamed body is not collected";
    EXPECT_EQ(lastModified, "Wed, 14 Jan 2026 10:00:00 GMT");
    EXPECT_EQ(result.Header("content-range"), "bytes 4-9/10");

    engine::HttpRequestOptions stop;
    stop.url = Url("/file");
    stop.onBody = [](const char*, std::size_t) { return false; };
    // Perform blocks and returns its result directly, so no frames have to be stepped for it.
    auto stopped = engine::HttpTransfer::Perform(stop);
    EXPECT_EQ(stopped.failure, engine::HttpFailure::Aborted);
    EXPECT_EQ(stopped.error, "Request aborted");
}

TEST(HostConnectionLimitTest, ServerKeysIgnoreCaseAndPathAndKeepThePort) {
    using engine::HostConnectionLimit;
    // The host is put in lower case, path and query are dropped and the default port 80 is written
    // out, so different spellings share one count.
    EXPECT_EQ(HostConnectionLimit::ServerOf("http://Example.COM/a?b"), "http://example.com:80");
    EXPECT_EQ(HostConnectionLimit::ServerOf("https://example.com:8443/x"), "https://example.com:8443");
    // Text that is not an address gives an empty key.
    EXPECT_EQ(HostConnectionLimit::ServerOf("garbage"), "");
}

}  // namespace
