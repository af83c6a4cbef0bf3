#pragma once
// The Adjust purchase-verification SDK on the game's side: a verification request goes to
// the platform side with a request id; its answer arrives as a message to the object
// "AdjustPurchase" and calls the request's callback once. Answers for unknown ids (late,
// repeated, unasked) are logged and dropped. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"

struct ADJPVerificationInfo {
    std::string message;
    int statusCode = 0;
    // "Passed", "Failed", "Unknown", "NotVerified", or empty when the answer has none.
    std::string verificationState;
};

class AdjustPurchase : public engine::Component {
public:
    static constexpr const char* kObjectName = "AdjustPurchase";
    using Callback = std::function<void(const ADJPVerificationInfo&)>;

    static inline engine::Ref<AdjustPurchase> Instance;

    // Creates the object (surviving scene loads) when it does not exist.
    static AdjustPurchase* Start(const std::string& appToken);
    static void VerifyPurchaseAndroid(const std::string& itemSku, const std::string& itemToken, const std::string& developerPayload,
                                      Callback callback, const std::string& objectName = kObjectName);
    // The platform side's answer (JSON).
    void VerificationInfo(const std::string& json);

    void OnDestroy() override;
    static void Reset();

private:
    static inline int nextRequest_ = 1;
    static inline std::map<std::string, Callback> requests_;
};
