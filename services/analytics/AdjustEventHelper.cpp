/*
 * Holds Adjust back until the ad mediation and the user's choice allow it, and filters the events
 * sent to it. Init stores the tokens in statics and creates the component, whose Awake starts a
 * coroutine with two callbacks, one for the purchase verifier and one for the SDK itself. StartSdk
 * sets the flag that both tracking methods test before they ask ConsentGate, and events that pass
 * go to the platform through Track.
 */
#include "services/analytics/AdjustEventHelper.h"

#include <sstream>

#include "base/SettingReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "native/QZNative.h"
#include "platform/AnalyticsProtocol.h"
#include "platform/NativeClass.h"
#include "services/analytics/AdjustPurchase.h"
#include "services/analytics/MediationWait.h"
#include "services/consent/ConsentGate.h"

using engine::Debug;

ENGINE_REGISTER_COMPONENT(AdjustEventHelper, engine::Component) {}

namespace {

platform::NativeClass Adjust() { return platform::NativeClass(platform::AnalyticsProtocol::kAdjustClass); }

void Track(const std::string& eventToken, double revenue, const std::string& currency, const std::string& transactionId,
           const std::map<std::string, std::string>& parameters) {
    // The map is flattened into one JSON text, such as {"level":"3"}, so it travels as a single
    // string argument; an empty map becomes {}.
    engine::Json params = engine::Json::object();
    for (const auto& [k, v] : parameters) params[k] = v;
    Adjust().CallStatic("trackEvent", {eventToken, revenue, currency, transactionId, params.dump()});
}

}  // namespace

// The first token is ignored. The tokens are stored before the instance check, so a repeated call
// replaces them without creating a second object; without settings the purchase token keeps its
// earlier value.
void AdjustEventHelper::Init(const std::string&, const std::string& androidToken) {
    AppToken = androidToken;
    if (const auto settings = SettingReader::ScriptableObject()) PURCHASE_EVENT_TOKEN = settings->AdjustPurchaseEventToken;
    if (Instance) return;
    engine::GameObject::Create(kObjectName)->AddComponent<AdjustEventHelper>();
}

void AdjustEventHelper::Awake() {
    // A second component stops here, before its coroutine, so it starts neither the verifier nor
    // the SDK.
    if (Instance) return;
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The purchase verifier is part of buying, not of analytics: it starts with the ad
    // mediation. Adjust itself reports sessions and waits for the user's analytics choice.
    std::function<void()> ready = [this] { StartVerifier(); };
    std::function<void()> allowed = [this] { StartSdk(); };
    StartCoroutine(analytics::WaitForMediation("Max SDK Not Initialized. Delay Adjust Initialization.", ready, allowed));
}

void AdjustEventHelper::StartVerifier() {
    Debug::Log("Start Adjust SDK Initialization after Max SDK Initialization.");
    if (AppToken.empty()) {
        Debug::LogWarning("Adjust: no app token; Adjust is not started and its events are dropped");
        return;
    }
    platform::NativeClass(platform::AnalyticsProtocol::kAdjustPurchaseClass)
        .CallStatic("onCreate", {AppToken, std::string("production"), std::string("error")});
    AdjustPurchase::Start(AppToken);
}

void AdjustEventHelper::StartSdk() {
    if (AppToken.empty()) return;
    // Registered before onCreate, so the parameter is already in place when the SDK starts.
    Adjust().CallStatic("addSessionCallbackParameter", {std::string("quarry_uid"), TARVI::QZNative::Instance()->GetDeviceUID()});
    Adjust().CallStatic("onCreate", {AppToken, std::string("production"), std::string("suppress"), true});
    // Set last: this opens both tracking methods through IsInitialized, and an empty token returns
    // before reaching it.
    Initialized = true;
}

void AdjustEventHelper::TrackPurchaseEvent(double revenue, const std::string& currencyCode, const std::string& transactionId) {
    if (!IsInitialized()) {
        Debug::Log("Track Purchase Event Before Adjust SDK Initialization.");
        return;
    }
    // Asked for each event, not just at start, so a choice withdrawn later stops events while the
    // SDK stays initialised.
    if (!ConsentGate::MayTrack()) return;
    std::ostringstream text;
    // Default stream formatting keeps six significant digits, so 1234.567 is logged as 1234.57;
    // Track still receives the full value.
    text << revenue;
    Debug::Log("Adjust Track Purchase Event. Revenue : " + text.str() + ", Currency : " + currencyCode +
               ", Transaction ID : " + transactionId);
    Track(PURCHASE_EVENT_TOKEN, revenue, currencyCode, transactionId, {});
}

void AdjustEventHelper::TrackAdjustEvent(const std::string& eventToken, const std::map<std::string, std::string>& parameters) {
    if (!IsInitialized()) {
        Debug::Log("Track Custom Event Before Adjust SDK Initialization.");
        return;
    }
    if (!ConsentGate::MayTrack()) return;
    // A custom event shares the purchase call, with zero revenue and empty currency and
    // transaction id.
    Track(eventToken, 0, "", "", parameters);
}

void AdjustEventHelper::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// The statics outlive the component, so they are cleared by hand. The scene object is not
// destroyed, but with Instance null IsInitialized answers false.
void AdjustEventHelper::Reset() {
    Instance = nullptr;
    AppToken.clear();
    PURCHASE_EVENT_TOKEN.clear();
}
