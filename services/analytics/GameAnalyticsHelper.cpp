/*
 * Passes level and purchase events to the GameAnalytics SDK and holds them back while it cannot
 * take them. An event first goes through ConsentGate::Send, then straight to NativeImpl if the SDK
 * is ready, or else into one of two queues. Flush empties the queues; it runs after the native
 * start, on each frame from then on, and before a direct send. SetGameAnalyticsConfig has to come
 * before Init, because Init tests the keys and Awake copies them.
 */
#include "services/analytics/GameAnalyticsHelper.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "native/QZNative.h"
#include "platform/AnalyticsProtocol.h"
#include "platform/NativeClass.h"
#include "services/analytics/MediationWait.h"
#include "services/consent/ConsentGate.h"

using engine::Debug;

ENGINE_REGISTER_COMPONENT(GameAnalyticsHelper, engine::Component) {}

void GAAndroidNativeHelper::Init(const std::string& appKey, const std::string& appSecret) {
    // The Java object is made here and not in a constructor, so until Init has run, or if New
    // gives nothing, the tracking calls do nothing and the SDK counts as not initialised.
    javaObject_ = platform::NativeClass(platform::AnalyticsProtocol::kGameAnalyticsClass).New();
    if (javaObject_) javaObject_->Call("init", {appKey, appSecret});
}

bool GAAndroidNativeHelper::IsNativeSDKInitialized() { return javaObject_ && javaObject_->Call("isInitialized", {}).AsBool(); }

void GAAndroidNativeHelper::TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId,
                                               const std::string& itemId, const std::string& receipt, const std::string& signature) {
    if (javaObject_) javaObject_->Call("trackPurchaseEvent", {revenue, currency, skuId, itemId, receipt, signature});
}

void GAAndroidNativeHelper::TrackLevelEvent(int userAction, int level, int score) {
    if (javaObject_) javaObject_->Call("trackLevelEvent", {userAction, level, score});
}

void GADummyNativeHelper::Init(const std::string&, const std::string&) { Debug::Log("Game Analytics Initialize in Editor Mode."); }

void GADummyNativeHelper::TrackPurchaseEvent(int, const std::string&, const std::string&, const std::string&, const std::string&,
                                             const std::string&) {
    Debug::Log("Game Analytics Track Purchase Event in Editor Mode!");
}

void GADummyNativeHelper::TrackLevelEvent(int userAction, int level, int score) {
    // An action outside 1 to 3 has no name and is logged as its number: 2 gives "LevelComplete", 7
    // gives "7".
    const char* action = userAction == 1 ? "LevelStart" : userAction == 2 ? "LevelComplete" : userAction == 3 ? "LevelFail" : nullptr;
    Debug::Log("Game Analytics Track Level Event in Editor Mode! Action : " + (action ? std::string(action) : std::to_string(userAction)) +
               ", Level : " + std::to_string(level) + ".");
}

void GameAnalyticsHelper::SetGameAnalyticsConfig(const std::string& iosGameKey, const std::string& iosSecretKey,
                                                 const std::string& androidGameKey, const std::string& androidSecretKey) {
    IOSAppKey = iosGameKey;
    IOSAppSecret = iosSecretKey;
    AndroidAppKey = androidGameKey;
    AndroidAppSecret = androidSecretKey;
}

void GameAnalyticsHelper::Init() {
    if (Instance) return;
    // On GOOGLE_PLAY both Android keys must be set, or no object is created and later events are
    // refused with an error line. On other channels the keys are not looked at.
    const bool configured = TARVI::QZNative::Instance()->GetChannelName() != "GOOGLE_PLAY" ||
                            (!AndroidAppKey.empty() && !AndroidAppSecret.empty());
    if (!configured) return;
    engine::GameObject::Create(kObjectName)->AddComponent<GameAnalyticsHelper>();
}

void GameAnalyticsHelper::Awake() {
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Created before the wait begins, so NativeImpl is set for the whole life of the component;
    // NativeReady still answers false until the start below has been made.
    NativeImpl = std::make_unique<GAAndroidNativeHelper>();
    AppKey = AndroidAppKey;
    AppSecret = AndroidAppSecret;
    std::function<void()> allowed = [this] {
        NativeInitCalled = true;
        NativeImpl->Init(AppKey, AppSecret);
        // Sends the waiting events at once if the SDK is ready straight after its start; if not,
        // Update keeps trying.
        Flush();
    };
    StartCoroutine(analytics::WaitForMediation("Max SDK Not Initialized. Delay GameAnalytics Initialization.", {}, allowed));
}

// The flag is tested first, so the native side is not asked before Init has been called on it.
bool GameAnalyticsHelper::NativeReady() { return NativeInitCalled && NativeImpl && NativeImpl->IsNativeSDKInitialized(); }

void GameAnalyticsHelper::Flush() {
    // Update comes here on every frame after the start, and this test spares a native call on the
    // frames with nothing to send.
    if (PurchaseEventQueue.empty() && LevelEventQueue.empty()) return;
    if (!NativeReady()) return;
    while (!PurchaseEventQueue.empty()) {
        // The event is copied and removed before it is sent, so it cannot be handed over twice.
        // Within a queue the oldest goes first.
        const PurchaseEvent e = PurchaseEventQueue.front();
        PurchaseEventQueue.pop_front();
        NativeImpl->TrackPurchaseEvent(e.Revenue, e.Currency, e.SkuId, e.ItemId, e.Receipt, e.Signature);
    }
    while (!LevelEventQueue.empty()) {
        const LevelEvent e = LevelEventQueue.front();
        LevelEventQueue.pop_front();
        NativeImpl->TrackLevelEvent(static_cast<int>(e.UserAction), e.Level, e.Score);
    }
}

// Events kept while the native SDK was not ready go out as soon as it is.
void GameAnalyticsHelper::Update() {
    if (NativeInitCalled) Flush();
}

void GameAnalyticsHelper::TrackLevelEvent(int userAction, int level, int score) {
    if (!Instance) {
        Debug::LogError("GameAnaltyics Not Initialized When Track Level Event.");
        return;
    }
    // The action may run later than this call, so it holds its own copies of the values, and
    // SendLevelEvent tests Instance again because the component may be gone by then.
    ConsentGate::Send("GameAnalytics level event", [userAction, level, score] { SendLevelEvent(userAction, level, score); });
}

void GameAnalyticsHelper::SendLevelEvent(int userAction, int level, int score) {
    if (!Instance) return;
    if (Instance->NativeReady()) {
        // Queued events go ahead of the new one: a level start still waiting is sent before the
        // completion that follows it.
        Instance->Flush();
        Debug::Log("GameAnalytics Track Level Event.");
        Instance->NativeImpl->TrackLevelEvent(userAction, level, score);
        return;
    }
    Debug::Log("GameAnalytics Native SDK is Not Initialized. Cache Level Event.");
    // The cast keeps the number even when it matches no enumerator, and Flush casts it back, so a
    // queued event carries the same action as a direct one.
    Instance->LevelEventQueue.push_back({static_cast<LevelEventAction>(userAction), level, score});
}

void GameAnalyticsHelper::TrackPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId,
                                             const std::string& itemName, const std::string& receipt, const std::string& signature) {
    if (!Instance) {
        Debug::LogError("GameAnaltyics Not Initialized When Track Purchase Event.");
        return;
    }
    // The capture copies the strings although the parameters are references, so the action does
    // not depend on the caller's objects.
    ConsentGate::Send("GameAnalytics purchase event", [=] { SendPurchaseEvent(revenue, currency, skuId, itemName, receipt, signature); });
}

void GameAnalyticsHelper::SendPurchaseEvent(int revenue, const std::string& currency, const std::string& skuId,
                                            const std::string& itemName, const std::string& receipt, const std::string& signature) {
    if (!Instance) return;
    if (Instance->NativeReady()) {
        Instance->Flush();
        Debug::Log("GameAnalytics Track Purchase Event.");
        Instance->NativeImpl->TrackPurchaseEvent(revenue, currency, skuId, itemName, receipt, signature);
        return;
    }
    Debug::Log("GameAnalytics Native SDK is Not Initialized. Cache Purchase Event.");
    // The values are matched to the members of PurchaseEvent by position, so the order here must
    // follow the struct; itemName lands in ItemId.
    Instance->PurchaseEventQueue.push_back({revenue, currency, skuId, itemName, receipt, signature});
}

void GameAnalyticsHelper::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// The keys go too, so after a reset the configuration has to be set again before Init.
void GameAnalyticsHelper::Reset() {
    Instance = nullptr;
    IOSAppKey.clear();
    IOSAppSecret.clear();
    AndroidAppKey.clear();
    AndroidAppSecret.clear();
}
