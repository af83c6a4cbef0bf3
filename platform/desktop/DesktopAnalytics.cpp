/*
 * Answers the game's calls to three analytics SDKs by keeping a list of what would have been sent.
 * Attach builds one shared object and registers a handler for each SDK with the platform; a
 * handler picks the method by name and passes sending calls to Record. Each SDK has its own start
 * state, and its events are dropped until that state is reached. Unknown methods log a warning and
 * answer null.
 */
#include "platform/desktop/DesktopAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/AnalyticsProtocol.h"
#include "platform/NativeObject.h"
#include "platform/desktop/DesktopPlatform.h"

namespace platform {

namespace {

// The GameAnalytics class's object: each one hands its calls to the stand-in.
class GameAnalyticsObject : public NativeObject {
public:
    explicit GameAnalyticsObject(std::weak_ptr<DesktopAnalytics> analytics) : analytics_(std::move(analytics)) {}
    const std::string& ClassName() const override {
        // ClassName returns a reference, so the string has to outlive the call.
        static const std::string name = AnalyticsProtocol::kGameAnalyticsClass;
        return name;
    }
    Value Call(const std::string& method, const Args& args) override {
        auto analytics = analytics_.lock();
        return analytics ? analytics->GameAnalytics(method, args) : Value();
    }

private:
    std::weak_ptr<DesktopAnalytics> analytics_;
};

std::string ArgsText(const Args& args) {
    std::string text;
    for (const Value& v : args) {
        if (!text.empty()) text += ", ";
        text += v.AsString();
    }
    return text;
}

}  // namespace

std::shared_ptr<DesktopAnalytics> DesktopAnalytics::Attach(DesktopPlatform& platform) {
    // The ready delay is copied here, so a later change to the setting does not reach this object.
    // The platform's bridge must already exist.
    auto analytics = std::make_shared<DesktopAnalytics>(platform.bridge().settings().analyticsReadySeconds);
    std::weak_ptr<DesktopAnalytics> weak = analytics;
    platform.RegisterClass(AnalyticsProtocol::kAdjustClass, [weak](const std::string& method, const Args& args) {
        auto a = weak.lock();
        return a ? a->Adjust(method, args) : Value();
    });
    platform.RegisterClass(AnalyticsProtocol::kFacebookClass, [weak](const std::string& method, const Args& args) {
        auto a = weak.lock();
        return a ? a->Facebook(method, args) : Value();
    });
    platform.RegisterObjectClass(AnalyticsProtocol::kGameAnalyticsClass,
                                 [weak](const Args&) -> NativeObjectPtr { return std::make_shared<GameAnalyticsObject>(weak); });
    return analytics;
}

void DesktopAnalytics::Record(bool started, const char* sdk, const std::string& what, const Args& args) {
    if (!started) {
        engine::Debug::LogWarning(std::string("platform: ") + sdk + " " + what + " before " + sdk + " was started; dropped");
        return;
    }
    // The entry is stored first because the log line below takes its argument text from
    // sent_.back().
    sent_.push_back({sdk, what, ArgsText(args)});
    engine::Debug::Log(std::string("platform: ") + sdk + " " + what + " (" + sent_.back().detail + ")");
}

Value DesktopAnalytics::Adjust(const std::string& method, const Args& args) {
    if (method == "onCreate") {
        adjustStarted_ = true;
        // The token is a key of the app: it is not written to the log.
        engine::Debug::Log("platform: Adjust started");
        return {};
    }
    if (method == "addSessionCallbackParameter" || method == "trackEvent") {
        // Session parameters are set before the start; events need it.
        Record(adjustStarted_ || method != "trackEvent", "Adjust", method, args);
        return {};
    }
    engine::Debug::LogWarning("platform: Adjust has no method " + method);
    return {};
}

Value DesktopAnalytics::Facebook(const std::string& method, const Args& args) {
    if (method == "isInitialized") return Value(facebookInitialized_);
    if (method == "init") {
        facebookInitialized_ = true;
        const std::string answerTo = args.empty() ? std::string() : args[0].AsString();
        // Facebook counts as initialised at once, but the answer goes through the scheduler, so
        // the game gets it after this call has returned. Without an object name in the first
        // argument no answer is sent.
        if (!answerTo.empty()) scheduler_.AfterFrames(0, answerTo, AnalyticsProtocol::kFacebookInitAnswer, "1");
        engine::Debug::Log("platform: Facebook started");
        return {};
    }
    if (method == "activateApp" || method == "logEvent" || method == "logPurchase") {
        Record(facebookInitialized_, "Facebook", method, args);
        return {};
    }
    engine::Debug::LogWarning("platform: Facebook has no method " + method);
    return {};
}

// The ready time is negative until init, which is why the sign is tested first; otherwise any
// current time would pass. Readiness is worked out on demand, with no timer: an init at 10 with a
// delay of 1 makes this true from 11 on.
bool DesktopAnalytics::gameAnalyticsInitialized() const {
    return gameAnalyticsReadyAt_ >= 0 && engine::Time::unscaledTime() >= gameAnalyticsReadyAt_;
}

Value DesktopAnalytics::GameAnalytics(const std::string& method, const Args& args) {
    if (method == "isInitialized") return Value(gameAnalyticsInitialized());
    if (method == "init") {
        // Only the first init sets the time, so a repeated init neither delays readiness nor
        // resets it.
        if (gameAnalyticsReadyAt_ < 0) gameAnalyticsReadyAt_ = engine::Time::unscaledTime() + gameAnalyticsReadySeconds_;
        engine::Debug::Log("platform: GameAnalytics started");
        return {};
    }
    if (method == "trackLevelEvent" || method == "trackPurchaseEvent") {
        Record(gameAnalyticsInitialized(), "GameAnalytics", method, args);
        return {};
    }
    engine::Debug::LogWarning("platform: GameAnalytics has no method " + method);
    return {};
}

}  // namespace platform
