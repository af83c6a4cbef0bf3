/*
 * Runs FissionSystem against a real HTTP server on the local machine. CashOutServer records each
 * request, checks its signature and answers from a script, while Outcome collects what the
 * callbacks receive. A test scripts the answers, starts a request and steps frames until a
 * callback has run, then compares the result with the requests the server saw. The server works on
 * its own thread, so its lists are reached only under its mutex. Scripts must be in place before
 * the request that needs them, because an unscripted path gets a plain success.
 */
#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/CryptUtils.h"
#include "base/SettingReader.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/services/china/ChinaFixture.h"

namespace {

// Shared by both sides: the fixture puts it into the settings and the server computes the expected
// sign with it.
constexpr const char* kSignKey = "k3Y9testA1";

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and char may be signed.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The cash-out service on 127.0.0.1: answers each path by its script (then {"code":0}),
// and checks every request's signature over the values it received.
class CashOutServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> query;  // decoded, sign excluded
        std::string contentType;
        bool signOk = false;
    };

    CashOutServer() {
        // The pattern matches every GET path, so a request to an unexpected address is recorded as
        // well and shows up in Paths().
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            Request r;
            r.path = req.path;
            r.contentType = req.get_header_value("Content-Type");
            std::string sign;
            // The library has already decoded these values. The sign is kept apart because it
            // cannot be part of the text it signs.
            for (const auto& [k, v] : req.params) {
                if (k == "sign") sign = v;
                else r.query[k] = v;
            }
            // The expected sign is the lowercase MD5 of the key followed directly by the query
            // text. The map sorts the pairs by name, so the order in which they arrived does not
            // matter. A request without a sign counts as wrongly signed.
            r.signOk = !sign.empty() && sign == Lower(CryptUtils::Md5(std::string(kSignKey) + FissionSystem::QueryText(r.query)));
            requests_.push_back(r);
            // Looking up an unknown path creates an empty script, which leads to the default
            // answer.
            auto& script = scripts_[req.path];
            int status = 200;
            std::string body = R"({"code":0})";
            if (!script.empty()) {
                std::tie(status, body) = script.front();
                // Each scripted answer serves one request, in the order added; after the last one
                // the path falls back to {"code":0}.
                script.pop_front();
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
        // The port is bound before the thread starts and the loop below waits for the server to
        // run, so Base() is usable as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~CashOutServer() {
        // The handler uses this object's members, so the thread has to end before they are
        // destroyed.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Answer(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        scripts_[path].emplace_back(status, std::move(body));
    }
    // Returns a copy made under the lock, so a test can walk through it while the server goes on
    // receiving.
    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (const auto& r : Requests()) out.push_back(r.path);
        return out;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, std::deque<std::pair<int, std::string>>> scripts_;
    std::vector<Request> requests_;
};

// What one request's callbacks received.
struct Outcome {
    int successes = 0;
    int failures = 0;
    engine::Json data;
    std::optional<FissionSystem::FaildReason> reason;

    // The callbacks hold a pointer to this Outcome, so it must stay in place until the request has
    // ended. The tests wait for Done() or expect a refusal within the call.
    FissionSystem::SuccessCallback Success() {
        return [this](const engine::Json& d) {
            ++successes;
            data = d;
        };
    }
    FissionSystem::FailedCallback Failed() {
        return [this](FissionSystem::FaildReason r) {
            ++failures;
            reason = r;
        };
    }
    // True after the first callback of either kind. It does not show that only one ran; the tests
    // compare the counts for that.
    bool Done() const { return successes + failures > 0; }
};

class FissionSystemTest : public ChinaTest {
protected:
    void SetUp() override {
        ChinaTest::SetUp();
        // The server is a member and already listening when SetUp runs, so its port is known here.
        SettingReader::ScriptableObject()->FissionBaseUrl = server.Base();
        SettingReader::ScriptableObject()->FissionSignKey = kSignKey;
    }
    // Sets both things a user request needs, the component and a user id. Without either, the
    // request is refused with NotInit.
    void SignIn(const std::string& user = "user-7731") {
        FissionSystem::Create();
        FissionSystem::userID = user;
    }

    CashOutServer server;
};

TEST_F(FissionSystemTest, BindRequestIsSignedOverItsSortedQueryAndSendsValuesEncoded) {
    SignIn();
    FissionSystem::app_id = "wx-app";
    // The code contains & and =, so without encoding it would reach the service as a short code
    // and an extra user_id pair.
    FissionSystem::bind_code = "c0de&user_id=1";
    Outcome out;
    FissionSystem::BindWechat(out.Success(), out.Failed());
    ASSERT_TRUE(StepUntil([&] { return out.Done(); }));

    ASSERT_EQ(server.Requests().size(), 1u);
    const auto r = server.Requests()[0];
    EXPECT_EQ(r.path, "/app_login/api/v1/bind");
    EXPECT_TRUE(r.signOk);
    EXPECT_EQ(r.contentType, "application/json");
    // The code reaches the service whole; it cannot add a pair of its own.
    EXPECT_EQ(r.query.at("bind_code"), "c0de&user_id=1");
    EXPECT_EQ(r.query.at("user_id"), "user-7731");
    // QueryText joins the decoded values as they are, so the code's own "&user_id=1" appears in
    // the middle of the signed text. Only the request itself carries the values encoded.
    EXPECT_EQ(FissionSystem::QueryText(r.query),
              "app_id=wx-app&bind_code=c0de&user_id=1&bind_type=wechat&device_id=device-00000a&"
              "package_name=com.tolva.hollowpeakquorvel&platform=a&timestamp=1768471200000&user_id=user-7731&version_code=1120");
    EXPECT_EQ(out.successes, 1);
    // The account id and the login code never reach the log.
    EXPECT_FALSE(logs.Contains("user-7731")) << logs.Dump();
    EXPECT_FALSE(logs.Contains("c0de")) << logs.Dump();
}

TEST_F(FissionSystemTest, AnswersReachTheRightCallback) {
    using R = FissionSystem::FaildReason;
    struct Case {
        int status;
        std::string body;
        std::optional<R> reason;  // none: success
        engine::Json data;
    };
    // The code may come as a number or as text, and 0 in either form is a success; missing data
    // then arrives as null JSON. Code -600 has a reason of its own, while other codes and an
    // unreadable body share ServerError. Status 500 is reported as such, whatever the body.
    const std::vector<Case> cases = {
        {200, R"({"code":0,"data":{"level":3}})", std::nullopt, engine::Json{{"level", 3}}},
        {200, R"({"code":"0"})", std::nullopt, engine::Json()},
        {200, R"({"code":-600,"error":{"m":"clock"}})", R::ServerError_WrongTime, {}},
        {200, R"({"code":"12","error":"no"})", R::ServerError, {}},
        {200, "<html>", R::ServerError, {}},
        {500, "", R::ErrorResponseCode, {}},
    };
    SignIn();
    for (const auto& c : cases) {
        server.Answer("/ladder/api/v1/mission/get", c.status, c.body);
        Outcome out;
        FissionSystem::GetLadderInfo(out.Success(), out.Failed());
        ASSERT_TRUE(StepUntil([&] { return out.Done(); })) << c.body;
        // Exactly one callback may run per request, so both running would give 2 and fail.
        EXPECT_EQ(out.successes + out.failures, 1) << c.body;
        EXPECT_EQ(out.reason, c.reason) << c.body;
        // The failure callback carries only a reason, so there is data to compare only after a
        // success.
        if (!c.reason) {
            EXPECT_EQ(out.data, c.data) << c.body;
        }
    }
    EXPECT_TRUE(logs.Contains("FissionSystem Error is code:-600,msg:{\"m\":\"clock\"}")) << logs.Dump();
}

TEST_F(FissionSystemTest, RefusesWithoutComponentUserOrNetworkAndReportsTransportErrors) {
    using R = FissionSystem::FaildReason;
    Outcome noComponent;
    // The component has not been created yet. The refusal comes within the call, so the reason can
    // be read without stepping frames.
    FissionSystem::GuestRegister(noComponent.Success(), noComponent.Failed());
    EXPECT_EQ(noComponent.reason, R::NotInit);

    FissionSystem::Create();
    // The component now exists but no user id is set, which gives the same reason as having no
    // component.
    Outcome noUser;
    FissionSystem::GetRedPacketInfo(noUser.Success(), noUser.Failed());
    EXPECT_EQ(noUser.reason, R::NotInit);

    FissionSystem::userID = "u1";
    SetOnline(false);
    Outcome offline;
    FissionSystem::GetStimulateInfo(offline.Success(), offline.Failed());
    EXPECT_EQ(offline.reason, R::NetworkNotReachable);
    EXPECT_TRUE(logs.Contains("FissionSystem Error is NetworkNotReachable!"));
    SetOnline(true);

    // Nothing is expected to listen on this port, so the connection is refused. Reachability is on
    // again, so the request gets past the offline check and fails in sending, with a different
    // reason.
    SettingReader::ScriptableObject()->FissionBaseUrl = "http://127.0.0.1:1";
    Outcome refused;
    FissionSystem::GetStimulateInfo(refused.Success(), refused.Failed());
    ASSERT_TRUE(StepUntil([&] { return refused.Done(); }));
    EXPECT_EQ(refused.reason, R::SendError);
    // Covers all four calls: three were refused before sending and the last went to another port.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FissionSystemTest, UserInfoRegistersAGuestFirstAndKeepsItsId) {
    FissionSystem::Create();
    // The id comes as a number and is stored as text, so 77 becomes "77" in the preferences and in
    // the next request's user_id.
    server.Answer("/app_login/api/v1/register", 200, R"({"code":0,"data":{"id":77,"wechat_openid":"o1","wechat_appid":"a1"}})");
    Outcome out;
    FissionSystem::GetUserInfo(out.Success(), out.Failed());
    ASSERT_TRUE(StepUntil([&] { return out.Done(); }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.data["id"], 77);
    EXPECT_EQ(engine::PlayerPrefs::GetString(FissionSystem::USERIDNAME), "77");
    // The registration answer already carries the WeChat open id and app id, so the user counts as
    // bound without a bind request.
    EXPECT_TRUE(FissionSystem::IsBindWechat());

    // Known now: the next call asks for the user's record.
    Outcome again;
    FissionSystem::GetUserInfo(again.Success(), again.Failed());
    ASSERT_TRUE(StepUntil([&] { return again.Done(); }));
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/app_login/api/v1/register", "/app_login/api/v1/user_info"}));
    EXPECT_EQ(server.Requests()[1].query.at("user_id"), "77");
}

TEST_F(FissionSystemTest, RegistrationWithoutAnIdFailsAndStoresNothing) {
    FissionSystem::Create();
    // Code 0 alone is not enough: without an id the answer is turned into a ServerError, and no
    // user key is written.
    server.Answer("/app_login/api/v1/register", 200, R"({"code":0,"data":{"name":"guest"}})");
    Outcome out;
    FissionSystem::GetUserInfo(out.Success(), out.Failed());
    ASSERT_TRUE(StepUntil([&] { return out.Done(); }));
    EXPECT_EQ(out.reason, FissionSystem::FaildReason::ServerError);
    EXPECT_EQ(out.successes, 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(FissionSystem::USERIDNAME));
}

TEST_F(FissionSystemTest, WithdrawalWithoutWeChatLogsInBindsThenWithdraws) {
    SignIn();
    // Both answers are scripted in advance because login, binding and withdrawal follow one
    // another without the test stepping in.
    server.Answer("/app_login/api/v1/bind", 200, R"({"code":0,"data":{"wechat_openid":"o1","wechat_appid":"wx-test-app"}})");
    server.Answer("/withdraw/api/v1/ladder_withdraw", 200, R"({"code":0,"data":{"amount":30}})");
    Outcome out;
    FissionSystem::LadderWithdraw("packet-9", out.Success(), out.Failed());
    // The login is asked for within the withdrawal call itself, before any frame runs.
    EXPECT_EQ(zant->Count("doWeChatLogin"), 1);
    ASSERT_TRUE(StepUntil([&] { return out.Done(); }));

    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.data["amount"], 30);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/app_login/api/v1/bind", "/withdraw/api/v1/ladder_withdraw"}));
    const auto bind = server.Requests()[0].query;
    // The test does not set the login answer, so the app id and code come from the fake
    // component's default. Finding them here shows that the login result is passed on to the
    // binding.
    EXPECT_EQ(bind.at("app_id"), "wx-test-app");
    EXPECT_EQ(bind.at("bind_code"), "wx-test-code");
    const auto withdraw = server.Requests()[1].query;
    EXPECT_EQ(withdraw.at("packet_id"), "packet-9");
    // The degree and the empty remark are sent even though the caller gave neither; at() would
    // throw if a key were missing.
    EXPECT_EQ(withdraw.at("user_degree"), "0");
    EXPECT_EQ(withdraw.at("pay_remark"), "");
    EXPECT_TRUE(FissionSystem::IsBindWechat());
    // The mark for work waiting on the binding must be down again once the withdrawal has run.
    EXPECT_FALSE(FissionSystem::BindWechatDoSomeThing);
}

TEST_F(FissionSystemTest, WithdrawalFailsWhenTheLoginOrTheBindingLacksItsFields) {
    struct Case {
        const char* what;
        std::string loginAnswer;
        std::string bindAnswer;
        int requests;  // reaching the service
    };
    // A login answer without a code, or one that is not JSON, stops the chain before the service
    // is asked. A binding answer without the WeChat fields stops it after one request, so the
    // withdrawal is never sent.
    const std::vector<Case> cases = {
        {"login without a code", R"({"appid":"wx-test-app"})", "", 0},
        {"login answer not JSON", "cancelled", "", 0},
        {"binding without the WeChat account", R"({"appid":"wx-test-app","code":"c1"})", R"({"code":0,"data":{"id":5}})", 1},
        {"binding with no data", R"({"appid":"wx-test-app","code":"c1"})", R"({"code":0})", 1},
    };
    SignIn();
    std::size_t before = 0;
    for (const auto& c : cases) {
        zant->weChatAnswer = c.loginAnswer;
        // Scripted only for cases that reach the binding; an answer left over would be served to a
        // later case.
        if (!c.bindAnswer.empty()) server.Answer("/app_login/api/v1/bind", 200, c.bindAnswer);
        Outcome out;
        FissionSystem::RedPacketWithdraw("m-1", out.Success(), out.Failed());
        ASSERT_TRUE(StepUntil([&] { return out.Done(); })) << c.what;
        EXPECT_EQ(out.failures, 1) << c.what;
        EXPECT_EQ(out.reason, FissionSystem::FaildReason::ServerError) << c.what;
        // The server's list grows over the whole table, so each case counts only its own share:
        // after the fourth case it is 2 - 1 = 1.
        EXPECT_EQ(server.Requests().size() - before, static_cast<std::size_t>(c.requests)) << c.what;
        before = server.Requests().size();
        EXPECT_FALSE(FissionSystem::BindWechatDoSomeThing) << c.what;
        // A failed case must leave the user unbound, or the next one would skip the login it is
        // meant to test.
        EXPECT_FALSE(FissionSystem::IsBindWechat()) << c.what;
    }
}

}  // namespace
