// The developer's link check: the ad server's partner list against the consent scene's
// links text, asked of a server on 127.0.0.1.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/Json.h"
#include "engine/scene/GameObject.h"
#include "services/consent/GDPRCheak.h"
#include "services/consent/GDPRTemplate.h"
#include "tests/support/EngineTest.h"

namespace {

class GDPRCheakTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
        EngineTest::TearDown();
    }
    // Serves the answer to the check's path; returns the server's address.
    std::string Serve(std::string answer) {
        server.Get("/ad_sdk/ad/info/client", [this, answer](const httplib::Request& req, httplib::Response& res) {
            platformAsked = req.get_param_value("platform");
            res.set_content(answer, "application/json");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        return "http://127.0.0.1:" + std::to_string(port);
    }
    void RunCheck(const std::string& base) {
        auto* check = engine::GameObject::Create("LinkCheck")->AddComponent<GDPRCheak>();
        check->url = base + GDPRCheak::kPath;
        // Frames until the answer is handled; bounded by real time, never sleeping.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!logs.Contains("GDPR链接检测完毕") && !logs.Contains("Post error") && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::yield();
        }
    }

    httplib::Server server;
    std::thread thread;
    std::string platformAsked;
};

TEST_F(GDPRCheakTest, LogsTheLinksMissingOnEitherSide) {
    const std::string links = GDPRTemplate::Tem("@1017")->text;
    ASSERT_NE(links.find("https://www.applovin.com/privacy"), std::string::npos);
    // The server lists AppLovin (with a trailing "/") and a partner the text lacks.
    const engine::Json answer{{"code", 200},
                              {"message", "SUCCESS"},
                              {"data", {{{"url", " https://www.applovin.com/privacy "}}, {{"url", "https://new-partner.example/privacy"}}, 7}}};
    RunCheck(Serve(answer.dump()));
    EXPECT_EQ(platformAsked, "android");
    EXPECT_EQ(logs.Count("<color=red>GDPR缺少链接:https://new-partner.example/privacy</color>"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("GDPR缺少链接:"), 1);
    // Every other partner of the text is one the server no longer lists.
    EXPECT_EQ(logs.Count("<color=red>GDPR本地未删除链接:"), 15);
    EXPECT_EQ(logs.Count("GDPR本地未删除链接:https://www.applovin.com/privacy<"), 0);
    EXPECT_EQ(logs.Count("<color=red>GDPR链接检测完毕!</color>"), 1);
}

TEST_F(GDPRCheakTest, OtherAnswersAreLoggedAndCompareNothing) {
    struct Case {
        const char* answer;
        const char* line;
    } cases[] = {
        {R"({"code":500,"message":"BUSY","data":[]})", "code : 500,message : BUSY"},
        {R"({"code":"200","message":"FAILED"})", "code : 200,message : FAILED"},
        {R"({"message":"SUCCESS"})", "code : ,message : SUCCESS"},
        {"<html>", "the server's answer is not a JSON object"},
        {"[1,2]", "the server's answer is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        logs.Clear();
        GDPRCheak::CheckAnswer(c.answer, GDPRTemplate::Tem("@1017")->text);
        EXPECT_EQ(logs.Count(c.line), 1) << logs.Dump();
        EXPECT_EQ(logs.Count("GDPR链接检测完毕"), 0);
    }
}

TEST_F(GDPRCheakTest, AFailedRequestLogsItsAddressAndError) {
    // A port nothing listens on any more.
    const std::string base = Serve("{}");
    server.stop();
    thread.join();
    RunCheck(base);
    EXPECT_EQ(logs.Count("url : " + base + GDPRCheak::kPath + "android ------------Post error is :"), 1) << logs.Dump();
}

}  // namespace
