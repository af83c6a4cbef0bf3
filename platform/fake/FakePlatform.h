#pragma once
// A scriptable platform side for tests. Every call is recorded; the bridge class answers
// its questions per action; void actions can be answered by callbacks that arrive at once,
// late (after some frames), several times or never; callbacks and messages can also be
// injected directly. Any other class, object or activity method is scripted by name.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CallbackScheduler.h"
#include "platform/PlatformSide.h"

namespace platform {

class FakePlatform : public PlatformSide {
public:
    using StaticHandler = std::function<Value(const Args& args)>;
    using ObjectFactory = std::function<NativeObjectPtr(const Args& args)>;

    struct Call {
        std::string className;
        std::string method;  // "new" for NewObject, "activity" for CurrentActivity
        Args args;

        bool IsBridge() const;
        // For bridge calls: the action, the tag (-1 without one) and the parameter text.
        int action() const;
        int tag() const;
        std::string param() const;
    };

    // A callback of the bridge: "tag#$#value#$#action" to the game's root object.
    struct Reply {
        std::optional<int> tag;  // unset: the tag of the call it answers (0 when injected)
        std::string value;
        int action = 0;
        int delayFrames = 0;  // 0: the game receives it in the next frame
        int times = 1;        // 0: never delivered
    };

    // --- the bridge class ---
    // Answer of android_callaction_retstring for the action ("" when unset).
    void SetAnswer(int action, std::string answer);
    void SetAnswer(int action, std::function<std::string(const std::string& param)> answer);
    // Callbacks sent after each void (or void-with-callback) call of the action.
    void ReplyTo(int action, std::vector<Reply> replies);
    void SendCallback(const Reply& reply);
    void SendCallback(int tag, const std::string& value, int action) { SendCallback(Reply{tag, value, action}); }

    // --- anything else ---
    void SetStatic(const std::string& className, const std::string& method, StaticHandler handler);
    void SetObjectClass(const std::string& className, ObjectFactory factory);
    void SetActivity(NativeObjectPtr activity) { activity_ = std::move(activity); }
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& text, int delayFrames = 0,
                     int times = 1);

    // --- what the game did ---
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> BridgeCalls(int action) const;
    int CountAction(int action) const { return static_cast<int>(BridgeCalls(action).size()); }
    // Bridge actions in call order.
    std::vector<int> Actions() const;
    void ClearCalls() { calls_.clear(); }
    std::size_t PendingCallbacks() const { return scheduler_.PendingCount(); }

    Value CallStatic(const std::string& className, const std::string& method, const Args& args) override;
    NativeObjectPtr NewObject(const std::string& className, const Args& args) override;
    NativeObjectPtr CurrentActivity() override;

private:
    void Deliver(const Reply& reply, int callTag);

    std::vector<Call> calls_;
    std::map<int, std::function<std::string(const std::string&)>> answers_;
    std::map<int, std::vector<Reply>> replies_;
    std::map<std::pair<std::string, std::string>, StaticHandler> statics_;
    std::map<std::string, ObjectFactory> objectClasses_;
    NativeObjectPtr activity_;
    CallbackScheduler scheduler_;
};

}  // namespace platform
