#pragma once
// The wire of the store: the purchase helper the current activity hands out, its answers
// to the game's purchase object, and the purchase-verification SDK's class and answer.
namespace platform {

struct StoreProtocol {
    static constexpr const char* kGetHelper = "getIabHelper";  // activity method
    static constexpr const char* kSync = "syncIabInfo";
    static constexpr const char* kPurchase = "purchaseItem";             // (store id)
    static constexpr const char* kFinishTransaction = "finishTransaction";  // (store id)
    static constexpr const char* kCallbackObject = "__IAP_MANAGER__";
    static constexpr const char* kCallbackMethod = "Iap_Native_Callback";
    static constexpr const char* kSeparator = "##@##";
    static constexpr const char* kOwnedSeparator = "|||";
    static constexpr const char* kNoEntitlement = "NoEntitlement";
    // The downloaded product list, under the data folder.
    static constexpr const char* kProductList = "store/productInfo.plist";

    // Purchase verification: verifyPurchase(store id, token, developer payload, callback
    // object name, request id); the answer goes to that object's method as JSON with
    // "id", "message", "statusCode" and "verificationState".
    static constexpr const char* kVerifierClass = "com.adjust.sdk.purchase.AdjustPurchase";
    static constexpr const char* kVerify = "verifyPurchase";
    static constexpr const char* kVerifyAnswerMethod = "VerificationInfo";
};

}  // namespace platform
