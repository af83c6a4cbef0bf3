/*
 * Lets a test script the platform's answers and look at the calls the game made. CallStatic
 * records a call, then finds a bridge answer or replies by action, or another class's handler by
 * class and method name. Replies and injected messages all pass through SendMessage into
 * scheduler_, so they are queued and not delivered inside the call.
 */
#include "platform/fake/FakePlatform.h"

#include "platform/BridgeProtocol.h"

namespace platform {

bool FakePlatform::Call::IsBridge() const { return className == BridgeProtocol::kClassName; }

int FakePlatform::Call::action() const { return IsBridge() && !args.empty() ? args[0].AsInt() : -1; }

// Only the void call with a callback carries a tag; the other bridge calls give -1.
int FakePlatform::Call::tag() const {
    return IsBridge() && method == BridgeProtocol::kCallVoidCallback && args.size() > 1 ? args[1].AsInt() : -1;
}

// The parameter is the last argument, so this works with or without a tag before it.
std::string FakePlatform::Call::param() const { return IsBridge() && !args.empty() ? args.back().AsString() : std::string(); }

void FakePlatform::SetAnswer(int action, std::string answer) {
    answers_[action] = [answer = std::move(answer)](const std::string&) { return answer; };
}

void FakePlatform::SetAnswer(int action, std::function<std::string(const std::string& param)> answer) {
    answers_[action] = std::move(answer);
}

// Replaces the earlier script for the action; an empty list silences it.
void FakePlatform::ReplyTo(int action, std::vector<Reply> replies) { replies_[action] = std::move(replies); }

void FakePlatform::SendCallback(const Reply& reply) { Deliver(reply, 0); }

void FakePlatform::Deliver(const Reply& reply, int callTag) {
    // A tag set in the reply wins: for a call with tag 7, an unset tag sends 7 and a tag of 3
    // sends 3.
    const std::string text = BridgeProtocol::CallbackText(reply.tag.value_or(callTag), reply.value, reply.action);
    SendMessage(BridgeProtocol::kCallbackObject, BridgeProtocol::kCallbackMethod, text, reply.delayFrames, reply.times);
}

void FakePlatform::SetStatic(const std::string& className, const std::string& method, StaticHandler handler) {
    statics_[{className, method}] = std::move(handler);
}

void FakePlatform::SetObjectClass(const std::string& className, ObjectFactory factory) {
    objectClasses_[className] = std::move(factory);
}

void FakePlatform::SendMessage(const std::string& objectName, const std::string& method, const std::string& text, int delayFrames,
                               int times) {
    // All copies share one delay, so times 3 with delay 2 queues three messages for the same
    // frame. Zero or less queues none.
    for (int i = 0; i < times; ++i) scheduler_.AfterFrames(delayFrames, objectName, method, text);
}

std::vector<FakePlatform::Call> FakePlatform::BridgeCalls(int action) const {
    std::vector<Call> out;
    for (const auto& c : calls_) {
        if (c.IsBridge() && c.action() == action) out.push_back(c);
    }
    return out;
}

std::vector<int> FakePlatform::Actions() const {
    std::vector<int> out;
    for (const auto& c : calls_) {
        if (c.IsBridge()) out.push_back(c.action());
    }
    return out;
}

Value FakePlatform::CallStatic(const std::string& className, const std::string& method, const Args& args) {
    calls_.push_back({className, method, args});
    if (className == BridgeProtocol::kClassName) {
        // A bridge call without arguments is looked up as action 0 here, although its record
        // reports -1.
        const int action = args.empty() ? 0 : args[0].AsInt();
        if (method == BridgeProtocol::kCallRetString) {
            auto it = answers_.find(action);
            const std::string param = args.size() > 1 ? args[1].AsString() : std::string();
            return Value(it == answers_.end() ? std::string() : it->second(param));
        }
        if (method == BridgeProtocol::kCallVoid || method == BridgeProtocol::kCallVoidCallback) {
            const int tag = method == BridgeProtocol::kCallVoidCallback && args.size() > 1 ? args[1].AsInt() : 0;
            auto it = replies_.find(action);
            if (it != replies_.end()) {
                // A copy: a reply's delivery never changes the script, but a test may.
                const auto replies = it->second;
                for (const auto& r : replies) Deliver(r, tag);
            }
            return {};
        }
    }
    // Bridge methods other than the three above also end up here, so SetStatic can script them.
    auto it = statics_.find({className, method});
    return it == statics_.end() ? Value() : it->second(args);
}

NativeObjectPtr FakePlatform::NewObject(const std::string& className, const Args& args) {
    calls_.push_back({className, "new", args});
    auto it = objectClasses_.find(className);
    // A class without a factory gives null, yet the attempt is still recorded.
    return it == objectClasses_.end() ? nullptr : it->second(args);
}

NativeObjectPtr FakePlatform::CurrentActivity() {
    calls_.push_back({"", "activity", {}});
    return activity_;
}

}  // namespace platform
