#pragma once
// A scriptable China-edition component for tests, installed on a fake platform side: its
// switches, how the real-name check and the WeChat login answer (at once, late, never),
// the texts it was sent, and messages injected as if it had sent them unasked. Keep it
// alive as long as the fake platform side.
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace platform {

class FakeZant {
public:
    enum class Answer { Success, Failed, Silent };

    explicit FakeZant(FakePlatform& fake);

    bool allowIdAuth = true;
    bool allowWriteOff = false;
    // The answer to doIdAuth and medDoIdAuth.
    Answer idAuth = Answer::Success;
    // Sent as WeChatAuthCallback after doWeChatLogin; none: no answer.
    std::optional<std::string> weChatAnswer = std::string(R"({"appid":"wx-test-app","code":"wx-test-code"})");
    bool answerClearData = true;
    int delayFrames = 0;

    // doIdAuth's texts, in call order.
    const std::vector<std::string>& idAuthRequests() const { return idAuthRequests_; }
    int Count(const std::string& method) const;

    void SendIdAuthSuccess() { Send(true); }
    void SendIdAuthFailed() { Send(false); }
    void SendWeChatAuth(const std::string& json);

private:
    void Send(bool success);
    void AnswerIdAuth();

    FakePlatform& fake_;
    std::vector<std::string> idAuthRequests_;
};

}  // namespace platform
