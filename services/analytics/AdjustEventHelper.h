#pragma once
// The Adjust SDK wrapper on "__ADJUST_EVENT_HELPER__". With an app token, the purchase
// verifier starts once the ad mediation SDK is ready, and Adjust itself once the user's
// analytics choice allows it too; without a token neither starts, the wrapper is not
// initialised and its events are dropped with a log line. Events of a user who opted out
// are dropped. Main thread only.
#include <map>
#include <string>

#include "engine/scene/Component.h"

class AdjustEventHelper : public engine::Component {
public:
    static constexpr const char* kObjectName = "__ADJUST_EVENT_HELPER__";
    static inline std::string AppToken;
    static inline std::string PURCHASE_EVENT_TOKEN;
    static inline engine::Ref<AdjustEventHelper> Instance;

    bool Initialized = false;

    static void Init(const std::string& iosToken, const std::string& androidToken);
    static void TrackPurchaseEvent(double revenue, const std::string& currencyCode, const std::string& transactionId);
    static void TrackAdjustEvent(const std::string& eventToken, const std::map<std::string, std::string>& parameters = {});
    static bool IsInitialized() { return Instance && Instance->Initialized; }

    void Awake() override;
    void OnDestroy() override;
    static void Reset();

private:
    void StartVerifier();
    void StartSdk();
};
