// The remote level loader against a loopback config server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "base/CryptUtils.h"
#include "engine/app/Application.h"
#include "engine/core/Json.h"
#include "engine/scene/GameObject.h"
#include "resources/levels/ResManager.h"
#include "resources/levels/WebApi.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RangeServer.h"

namespace fs = std::filesystem;

namespace {

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
// MD5 texts pass through here both for the configuration and for the expected file name.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Serves one bundle and a configuration that points to it. The configuration is put together anew
// for each POST from configStatus, minVersion and md5, so a test sets these before InitAndWait()
// to shape the answer. Init() then fetches it, and LoadRes() follows its URL to /lv3.
class RemoteLevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bundle = engine::AssetBundle::Build("level3", {}, {{"assets/level3.json", "{\"name\":\"L3\"}"}}, {});
        server.Put("/lv3", bundle);
        // The handler runs on a thread of the HTTP server while the test steps frames. The
        // counters are atomic and the body is guarded by a mutex for that reason; md5 and
        // minVersion are plain strings and must not change while a request is under way.
        server.OnPost([this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the status is looked at, so refused requests are included.
            ++posts;
            {
                std::lock_guard lock(bodyMutex);
                lastBody = req.body;
            }
            if (configStatus != 200) {
                res.status = configStatus;
                return;
            }
            // The id matches the 3 that the tests pass to LoadRes(). An empty md5 stands for the
            // real hash of the bundle; any other text is sent as it is, which lets a test announce
            // a wrong one.
            engine::Json stage = {{"id", 3}, {"min_app_version", minVersion},
                                  {"resources", {{{"url", server.Url("/lv3")}, {"compressed", 0}, {"md5", md5.empty() ? Lower(CryptUtils::Md5(bundle)) : md5}}}}};
            engine::Json reply = {{"rt", 0}, {"conf", {{"general", {{"download_stage_count", 0}, {"min_stage_reserve", 0}}}, {"stages", {{"main", {stage}}}}}}};
            res.set_content(reply.dump(), "application/json");
        });
        server.Start();
        WebApi::url = server.Url("");
        // Shortened so that the failing tests get through their retries well inside the time limit
        // of StepUntil().
        ResManager::RetryDelaySeconds = 0.01f;
    }
    void TearDown() override {
        server.Stop();
        EngineTest::TearDown();
    }
    // Frames until the condition holds; the requests take real time on their own threads.
    bool StepUntil(const std::function<bool()>& done) {
        const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < cap) {
            Step();
            std::this_thread::yield();
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }
    // Either callback ends the wait, so a test that needs success checks initOk itself. On a
    // timeout ASSERT_TRUE leaves only this helper; the calling test carries on.
    void InitAndWait() {
        ResManager::Init([this] { ++initOk; }, [this] { ++initFailed; }, nullptr, nullptr, nullptr);
        ASSERT_TRUE(StepUntil([this] { return initOk + initFailed > 0; }));
    }

    testsupport::RangeServer server;
    std::string bundle;
    std::string md5;
    std::string minVersion = "0.9.0";
    std::atomic<int> configStatus{200};
    std::atomic<int> posts{0};
    std::mutex bodyMutex;
    std::string lastBody;
    int initOk = 0, initFailed = 0;
};

TEST(WebApiTest, VersionsCompareNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Parts are compared as numbers: 1.10.0 is above 1.9.9 because 10 > 9, though as text it would
    // sort lower. Missing parts count as 0, which makes 1.1 equal to 1.1.0 and the empty version
    // equal to 0.0.
    for (const Case c : {Case{"1.2.10", "1.3.0", -1}, Case{"1.10.0", "1.9.9", 1}, Case{"1.1", "1.1.0", 0}, Case{"2.0", "10.0", -1},
                         Case{"", "0.0", 0}, Case{"1.1.0", "1.2.0", -1}}) {
        EXPECT_EQ(WebApi::CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
    }
}

TEST_F(RemoteLevelTest, SuccessCallIsHandedOnHalfASecondOfGameTimeLater) {
    auto* host = engine::GameObject::Create("host")->AddComponent<ResManager>();
    auto bundle = engine::AssetBundle::LoadFromMemory(engine::AssetBundle::Build("b", {}, {}, {}));
    int got = 0;
    std::shared_ptr<engine::AssetBundle> received;
    const ResManager::SuccessCallback call = [&](int id, std::shared_ptr<engine::AssetBundle> b) {
        got = id;
        received = std::move(b);
    };
    host->StartCoroutine(ResManager::SendSucessCall(call, 7, bundle));
    // Four steps of 0.1 end at 0.4 seconds, short of the half second; the two further steps below
    // reach 0.6 and bring the call.
    StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(got, 0);
    StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(received, bundle);
}

TEST_F(RemoteLevelTest, LevelDownloadsOnceAndComesFromDiskAfterwards) {
    InitAndWait();
    ASSERT_EQ(initOk, 1);
    {
        std::lock_guard lock(bodyMutex);
        EXPECT_NE(lastBody.find("\"vname\":\"" + engine::Application::version() + "\""), std::string::npos);
    }
    std::string got;
    int failures = 0;
    float lastProgress = -1;
    auto onSuccess = [&](int id, std::shared_ptr<engine::AssetBundle> b) {
        // A null bundle gives a text of its own, so the wait below ends and the comparison shows
        // the cause instead of a timeout.
        got = b ? b->LoadAssetBytes("assets/level3.json").value_or("") : "<no bundle>";
    };
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None, onSuccess, nullptr,
                        [&](ResManager::FailedType) { ++failures; });
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "{\"name\":\"L3\"}");
    EXPECT_EQ(failures, 0);
    const std::string name = Lower(CryptUtils::Md5(bundle));
    // The stored file is named after the lower-case MD5 of its content, without an extension.
    EXPECT_TRUE(fs::exists(engine::Application::persistentDataPath() / "Res" / name));

    got.clear();
    // No frame is stepped after this call, so the result must arrive inside LoadRes().
    // lastProgress starts at -1, so a value of 1 proves that the progress callback ran too.
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None, onSuccess,
                        [&](float p) { lastProgress = p; }, nullptr);
    EXPECT_EQ(got, "{\"name\":\"L3\"}");  // at once, from disk
    EXPECT_EQ(lastProgress, 1.f);
    EXPECT_EQ(server.Requests("/lv3"), 1);
}

TEST_F(RemoteLevelTest, RequestBeforeTheConfigurationWaitsInsteadOfFailingFirst) {
    ResManager::Init(nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::string> outcomes;
    // Called in the same frame as Init(), before an answer can have been handled. Each outcome is
    // recorded in order, so an early failure followed by a success would show as two entries.
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None,
                        [&](int, std::shared_ptr<engine::AssetBundle>) { outcomes.push_back("ok"); }, nullptr,
                        [&](ResManager::FailedType) { outcomes.push_back("failed"); });
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
}

TEST_F(RemoteLevelTest, WrongBytesAreNeverStoredAndFailOnceAfterTheRetries) {
    // Has the length and digits of an MD5, so it passes as a file name and the mismatch shows only
    // when the downloaded bytes are hashed.
    md5 = std::string(32, 'a');
    InitAndWait();
    std::vector<std::string> outcomes;
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None,
                        [&](int, std::shared_ptr<engine::AssetBundle>) { outcomes.push_back("ok"); }, nullptr,
                        [&](ResManager::FailedType t) { outcomes.push_back(t == ResManager::FailedType::LoadFailed ? "failed" : "?"); });
    // Waiting for IsLoading to fall as well makes the counts below final: no retry is still
    // running that could add a request or a second callback.
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty() && !ResManager::Inst->IsLoading; }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
    // The first attempt plus ReloadNum repeats.
    EXPECT_EQ(server.Requests("/lv3"), ResManager::ReloadNum + 1);
    EXPECT_FALSE(fs::exists(engine::Application::persistentDataPath() / "Res" / md5));
}

TEST_F(RemoteLevelTest, FileNameFromTheServerMustBeAnMd5) {
    // As a path below Res this would climb out of the data folder. It must end in a single failure
    // and a log line.
    md5 = "../../../escape";
    InitAndWait();
    std::vector<std::string> outcomes;
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None,
                        [&](int, std::shared_ptr<engine::AssetBundle>) { outcomes.push_back("ok"); }, nullptr,
                        [&](ResManager::FailedType) { outcomes.push_back("failed"); });
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty() && !ResManager::Inst->IsLoading; }));
    EXPECT_EQ(outcomes, std::vector<std::string>{"failed"});
    EXPECT_TRUE(logs.Contains("refused a level file name"));
}

TEST_F(RemoteLevelTest, OldAppVersionIsRefusedBeforeAnyDownload) {
    minVersion = "99.0.0";
    InitAndWait();
    std::vector<ResManager::FailedType> failures;
    // The refusal comes inside the call, with no frame stepped, and LoadRes() accepts null for the
    // callbacks that are not wanted.
    ResManager::LoadRes(3, false, ResManager::LoadResType::Main, ResManager::BranchCode::None, nullptr, nullptr,
                        [&](ResManager::FailedType t) { failures.push_back(t); });
    EXPECT_EQ(failures, std::vector<ResManager::FailedType>{ResManager::FailedType::LowVersion});
    EXPECT_EQ(server.Requests("/lv3"), 0);
}

TEST_F(RemoteLevelTest, OutageFailsOnceAfterPausedRetriesAndALaterRoundStillWorks) {
    configStatus = 500;
    InitAndWait();
    EXPECT_EQ(initFailed, 1);
    // One round makes three attempts, and initFailed rises once for the round, not once per
    // attempt.
    EXPECT_EQ(posts, 3);
    configStatus = 200;
    // Starts a new round without another Init(). Its first attempt succeeds, so the total goes
    // from 3 to 4.
    WebApi::GetConfig();
    ASSERT_TRUE(StepUntil([] { return ResManager::IsReady; }));
    EXPECT_EQ(posts, 4);
}

}  // namespace
