/*
 * Plays the part of the native component by registering handlers for its static methods on the
 * fake platform. A call from the code under test runs a handler, which reads the public switches
 * at that moment, so a test can change them between calls. Answers go back as messages after
 * delayFrames. The handlers capture this, so the object must stay at its address while they can be
 * called.
 */
#include "platform/fake/FakeZant.h"

#include "platform/ZantProtocol.h"

namespace platform {

FakeZant::FakeZant(FakePlatform& fake) : fake_(fake) {
    const std::string cls = ZantProtocol::kClassName;
    fake.SetStatic(cls, ZantProtocol::kIsAllowIdAuth, [this](const Args&) { return Value(allowIdAuth); });
    fake.SetStatic(cls, ZantProtocol::kIsAllowWriteOff, [this](const Args&) { return Value(allowWriteOff); });
    fake.SetStatic(cls, ZantProtocol::kDoIdAuth, [this](const Args& args) {
        // A call without arguments is stored as an empty string, so the list keeps one entry per
        // doIdAuth call.
        idAuthRequests_.push_back(args.empty() ? std::string() : args[0].AsString());
        AnswerIdAuth();
        return Value();
    });
    fake.SetStatic(cls, ZantProtocol::kMedDoIdAuth, [this](const Args&) {
        AnswerIdAuth();
        return Value();
    });
    fake.SetStatic(cls, ZantProtocol::kClearData, [this](const Args&) {
        if (answerClearData) fake_.SendMessage(ZantProtocol::kAntiAddictObject, ZantProtocol::kClearDataFinish, "", delayFrames);
        return Value();
    });
    fake.SetStatic(cls, ZantProtocol::kDoWeChatLogin, [this](const Args&) {
        // Only an empty optional means silence; an empty string held in it is still sent.
        if (weChatAnswer) SendWeChatAuth(*weChatAnswer);
        return Value();
    });
}

int FakeZant::Count(const std::string& method) const {
    int n = 0;
    // The && binds tighter than ?:, so a call adds 1 only when both class and method match.
    for (const auto& c : fake_.calls()) n += c.className == ZantProtocol::kClassName && c.method == method ? 1 : 0;
    return n;
}

void FakeZant::SendWeChatAuth(const std::string& json) {
    fake_.SendMessage(ZantProtocol::kFissionObject, ZantProtocol::kWeChatAuthCallback, json, delayFrames);
}

void FakeZant::Send(bool success) {
    fake_.SendMessage(ZantProtocol::kAntiAddictObject, success ? ZantProtocol::kIdAuthSuccess : ZantProtocol::kIdAuthFailed, "",
                      delayFrames);
}

void FakeZant::AnswerIdAuth() {
    if (idAuth != Answer::Silent) Send(idAuth == Answer::Success);
}

}  // namespace platform
