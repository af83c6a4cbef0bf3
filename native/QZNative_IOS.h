#pragma once
// The iOS build's bridge. Its transport reaches no platform side here: void actions do
// nothing and every question answers "unknown". Never created by this build's game.
#include "native/QZNative_Android.h"

namespace TARVI {

class QZNative_IOS : public QZNative_Android {
public:
    void Start(const std::string& packageId) override;
    void SetTarviNativeAndroidVersion(int version) override;
    void CallAction_Void(int action, const std::string& param) override;
    void CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) override;
    std::string CallAction_Retstr(int action, const std::string& param) override;
    void OpenURL(const std::string& url, bool openInApp) override;
    engine::Vector2 GetBannerRealSize(char size) override;
    std::string GetChannelName() override;
    // The sound name is sent empty when no such file sits in the folder above the
    // application's data folder.
    void AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) override;
};

}  // namespace TARVI
