// The crash-log upload: the record's fixed texts, signed uploads to a local log service,
// and records kept while offline for the next start.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "services/analytics/ExceptionHandler.h"
#include "tests/native/NativeTestBase.h"

namespace {

TEST(ExceptionHandlerTexts, TimeZoneHasOneForm) {
    // Offsets are in seconds. 5 * 3600 + 1800 = 19800 s gives 5 hours and 30 minutes, hence
    // +05:30. The last case checks that a negative half hour puts the sign in front once and not
    // on the minutes too.
    const std::pair<int, const char*> cases[] = {
        {8 * 3600, "GMT+08:00"}, {-5 * 3600, "GMT-05:00"}, {0, "GMT+00:00"}, {5 * 3600 + 1800, "GMT+05:30"}, {-(9 * 3600 + 1800), "GMT-09:30"}};
    for (const auto& [offset, text] : cases) {
        const std::string zone = ExceptionHandler::TimeZoneText(offset);
        // The text has a fixed width: 9 characters of zone and 21 spaces of padding make 30.
        EXPECT_EQ(zone.size(), 30u) << text;
        EXPECT_EQ(zone.substr(0, 9), text);
        EXPECT_EQ(zone.find_first_not_of(' ', 9), std::string::npos) << text;
    }
}

// The dots go and the digits are filled with zeros on the right up to four: "1.2" becomes "12" and
// then "1200". "12.345" already has five digits and is not cut.
TEST(ExceptionHandlerTexts, ConfVersionFromTheAppVersion) {
    EXPECT_EQ(ExceptionHandler::ConfVersionOf("1.2"), "1200");
    EXPECT_EQ(ExceptionHandler::ConfVersionOf("1.0.15"), "1015");
    EXPECT_EQ(ExceptionHandler::ConfVersionOf("12.345"), "12345");
}

class ExceptionHandlerTest : public NativeTestBase {
protected:
    void SetUp() override {
        NativeTestBase::SetUp();
        fake->SetAnswer(126, "GOOGLE_PLAY");
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Runs on the server's thread, hence the lock. Body and sign are pushed together, so the
        // same index in both lists belongs to one request.
        server.Post("/v2/app_log", [this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            bodies.push_back(req.body);
            signs.push_back(req.get_header_value("sign"));
        });
        // Binding comes before the thread starts, so the port is known here and can go into the
        // upload address below.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        SettingReader::ScriptableObject()->ExceptionLogUrl = "http://127.0.0.1:" + std::to_string(port);
    }
    void TearDown() override {
        // Stopping makes the listen call return, and only then can the join finish. The thread
        // must be joined before the fixture is destroyed, because destroying a joinable
        // std::thread ends the process.
        server.stop();
        thread.join();
        // Reachability is set through a static call and outlives the fixture, so it is put back
        // for the next test.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        NativeTestBase::TearDown();
    }
    std::size_t Received() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }
    // Frames until the service has n records; bounded by real time, never sleeping.
    bool FramesUntil(std::size_t n) {
        // A record that never arrives makes the wait return false after ten seconds instead of
        // hanging the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Received() < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step(1);
            std::this_thread::yield();
        }
        return true;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::vector<std::string> bodies, signs;
};

TEST_F(ExceptionHandlerTest, ErrorLinesAreUploadedSigned) {
    ExceptionHandler::Init();
    engine::Debug::Log("not an error");
    engine::Debug::LogError("boom");
    ASSERT_TRUE(FramesUntil(1));
    // Extra frames give a second record the chance to arrive; the count staying at 1 shows that
    // the plain log line was not uploaded.
    Step(2);
    ASSERT_EQ(Received(), 1u);
    // The sign is the MD5 of the exact body text followed directly by the app id, so any change to
    // how the body is written changes the sign.
    EXPECT_EQ(signs[0], CryptUtils::Md5(bodies[0] + "com.ploom.marrowvale"));
    engine::Json j = engine::Json::parse(bodies[0]);
    EXPECT_EQ(j["v2"], "boom");
    EXPECT_EQ(j["logType"], "crash");
    EXPECT_EQ(j["appId"], "com.ploom.marrowvale");
    // Field order is part of the record: "udid" comes first although "appId" sorts before it, so
    // the JSON object must keep insertion order.
    EXPECT_EQ(j.begin().key(), "udid");
}

TEST_F(ExceptionHandlerTest, OfflineRecordsAreSentAtTheNextStart) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ExceptionHandler::Init();
    engine::Debug::LogError("offline one");
    Step(3);
    EXPECT_EQ(Received(), 0u);
    // Ends the first run's handler; the frame after it lets the destruction take effect before
    // Init is called again.
    engine::Object::Destroy(ExceptionHandler::Instance->gameObject());
    Step(1);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ExceptionHandler::Init();  // the next start
    ASSERT_TRUE(FramesUntil(1));
    // The error is not logged a second time, so this text can only come from the record kept while
    // offline.
    EXPECT_NE(bodies[0].find("offline one"), std::string::npos);
}

}  // namespace
