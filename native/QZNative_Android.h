#pragma once
// The bridge variant the game creates: actions go to the static methods of the platform
// side's bridge class.
#include "native/QZNative.h"

namespace TARVI {

class QZNative_Android : public QZNative {
public:
    void Start(const std::string& packageId) override;
    void SetTarviNativeAndroidVersion(int version) override;
    void CheckIapPurchaseFinish() override;
    void CallAction_Void(int action, const std::string& param) override;
    void CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) override;
    std::string CallAction_Retstr(int action, const std::string& param) override;
    std::string GetChannelName() override;
};

}  // namespace TARVI
