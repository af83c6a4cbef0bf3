#pragma once
// The analytics SDKs' classes on the platform side, as the game's wrappers call them.
namespace platform {

struct AnalyticsProtocol {
    // Adjust: "addSessionCallbackParameter"(key, value); "onCreate"(app token, environment,
    // log level, send in background); "trackEvent"(event token, revenue, currency,
    // transaction id, callback parameters as JSON).
    static constexpr const char* kAdjustClass = "com.adjust.sdk.Adjust";
    // The purchase verifier's start: "onCreate"(app token, environment, log level).
    static constexpr const char* kAdjustPurchaseClass = "com.adjust.sdk.purchase.AdjustPurchase";
    // Facebook: "isInitialized" -> bool; "init" (answers by a message "OnInitComplete" with
    // "1" or "0" to the object named in its argument); "activateApp"; "logEvent"(name,
    // parameters as JSON); "logPurchase"(revenue, currency, parameters as JSON).
    static constexpr const char* kFacebookClass = "com.facebook.FacebookSdk";
    static constexpr const char* kFacebookInitAnswer = "OnInitComplete";
    // GameAnalytics: an object with "init"(key, secret), "isInitialized" -> bool,
    // "trackLevelEvent"(action, level, score), "trackPurchaseEvent"(six values).
    static constexpr const char* kGameAnalyticsClass = "com.tarvi.utils.GameAnalyticsHelper";
};

}  // namespace platform
