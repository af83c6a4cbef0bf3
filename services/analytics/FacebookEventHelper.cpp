/*
 * Starts the Facebook SDK through a platform-side class and passes game events on to it. Init
 * creates the object, Awake leaves a coroutine waiting for the right moment to start the SDK, and
 * the SDK's answer comes back as a message to OnInitComplete. The level and video methods build
 * their parameters and go through TrackEvent, while purchases have a native call of their own. An
 * event that finds no instance, a channel other than the stores, no consent or an SDK not yet
 * initialised is dropped, not queued.
 */
#include "services/analytics/FacebookEventHelper.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "native/QZNative.h"
#include "platform/AnalyticsProtocol.h"
#include "platform/NativeClass.h"
#include "services/analytics/MediationWait.h"
#include "services/consent/ConsentGate.h"
#include "services/tracking/CopperHearthHelper.h"

using engine::Debug;

ENGINE_REGISTER_COMPONENT(FacebookEventHelper, engine::Component) {
    t.Message(platform::AnalyticsProtocol::kFacebookInitAnswer, &FacebookEventHelper::OnInitComplete);
}

namespace {

platform::NativeClass Facebook() { return platform::NativeClass(platform::AnalyticsProtocol::kFacebookClass); }

}  // namespace

void FacebookEventHelper::Init() {
    if (Instance) return;
    engine::GameObject::Create(kObjectName)->AddComponent<FacebookEventHelper>();
}

void FacebookEventHelper::Awake() {
    // A second component leaves the first one in charge and does nothing more: its IsBrioVersion
    // stays false, so its pause handler sends nothing either.
    if (Instance) return;
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    const std::string channel = TARVI::QZNative::Instance()->GetChannelName();
    IsBrioVersion = channel == "APP_STORE" || channel == "GOOGLE_PLAY";
    // On other channels the instance exists but the SDK is not started, and the same flag later
    // stops TrackEvent and TrackPurchaseEvent.
    if (!IsBrioVersion) return;
    std::function<void()> allowed = [] {
        Debug::Log("Start Facebook SDK Initialization after Max SDK Initialization.");
        // The SDK may already be running by the time the wait ends, so it is asked first to avoid
        // a second init.
        if (!SdkInitialized()) Facebook().CallStatic("init", {std::string(kObjectName)});
    };
    StartCoroutine(analytics::WaitForMediation("Max SDK Not Initialized. Delay Facebook Initialization.", {}, allowed));
}

bool FacebookEventHelper::SdkInitialized() { return Facebook().CallStaticBool("isInitialized"); }

void FacebookEventHelper::OnInitComplete(const std::string& ok) {
    if (ok == "1") {
        Debug::Log("Success to Initialize the Facebook SDK");
        // A late or unasked answer activates nothing for a user who has not allowed it.
        if (ConsentGate::MayTrack()) Facebook().CallStatic("activateApp");
    } else {
        Debug::Log("Failed to Initialize the Facebook SDK");
    }
}

void FacebookEventHelper::OnApplicationPause(bool paused) {
    if (paused && IsBrioVersion && ConsentGate::MayTrack() && SdkInitialized()) Facebook().CallStatic("activateApp");
}

void FacebookEventHelper::TrackEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!Instance || !Instance->IsBrioVersion || !ConsentGate::MayTrack()) return;
    if (!SdkInitialized()) {
        Debug::Log("Facebook SDK Has Not Initialized When Track Events");
        return;
    }
    engine::Json params = engine::Json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    // Written after the caller's parameters, so an entry of the same name passed by the caller is
    // overwritten.
    params["confversion"] = CopperHearthHelper::remotVer;
    Facebook().CallStatic("logEvent", {name, params.dump()});
}

void FacebookEventHelper::Level(const char* name, int level, int score) {
    std::map<std::string, std::string> params{{"level", std::to_string(level)}};
    // A negative score means no rank: -1 leaves the parameter out, while 0 is sent as "0".
    if (score >= 0) params["rank"] = std::to_string(score);
    TrackEvent(name, params);
}

void FacebookEventHelper::Video(const char* name, const std::string& placement, int level) {
    TrackEvent(name, {{"placement", placement}, {"level", std::to_string(level)}});
}

void FacebookEventHelper::TrackLevelStart(int level, int score) { Level("level_started", level, score); }
void FacebookEventHelper::TrackLevelRestart(int level, int score) { Level("level_restarted", level, score); }
void FacebookEventHelper::TrackLevelComplete(int level, int score) { Level("level_complete", level, score); }
void FacebookEventHelper::TrackLevelFail(int level, int score) { Level("level_failed", level, score); }
void FacebookEventHelper::TrackAllLevelsComplete() { TrackEvent("completed_all_levels"); }
void FacebookEventHelper::TrackRewardedVideoStart(const std::string& p, int level) { Video("rv_start", p, level); }
void FacebookEventHelper::TrackRewardedVideoEnd(const std::string& p, int level) { Video("rv_end", p, level); }
void FacebookEventHelper::TrackRewardedVideoRewardReceived(const std::string& p, int level) { Video("rv_reward_received", p, level); }
void FacebookEventHelper::TrackRewardedVideoClick(const std::string& p, int level) { Video("rv_click", p, level); }

void FacebookEventHelper::TrackPurchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                             const std::string& skuName) {
    // Purchases bypass TrackEvent, so its gates are repeated here and have to be kept in step with
    // it. These parameters carry no "confversion".
    if (!Instance || !Instance->IsBrioVersion || !ConsentGate::MayTrack() || !SdkInitialized()) return;
    engine::Json params{{"fb_content_id", skuId}, {"fb_content_type", skuName}};
    Facebook().CallStatic("logPurchase", {revenue, currency, params.dump()});
}

void FacebookEventHelper::OnDestroy() {
    // The test keeps a destroyed duplicate from clearing the reference to the instance in use.
    if (Instance.get() == this) Instance = nullptr;
}

void FacebookEventHelper::Reset() { Instance = nullptr; }
