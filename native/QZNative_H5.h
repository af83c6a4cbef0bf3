#pragma once
// The WebGL build's bridge. Its transport reaches no platform side here; the device id is
// made up and kept in the preferences, and most operations do nothing. Never created by
// this build's game.
#include "native/QZNative_Android.h"

namespace TARVI {

class QZNative_H5 : public QZNative_Android {
public:
    // The host platform's name, lower case (action 3000 at construction).
    static inline std::string WebGL_Platform = "browser";

    QZNative_H5();

    void Start(const std::string& packageId) override;
    void SetTarviNativeAndroidVersion(int version) override;
    void CheckIapPurchaseFinish() override;
    void CallAction_Void(int action, const std::string& param) override;
    void CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) override;
    std::string CallAction_Retstr(int action, const std::string& param) override;
    void OpenURL(const std::string& url, bool openInApp) override;
    void ShowMessageBox(const std::string& titleAndMessage) override;
    // Not available on this platform: logs an error and does nothing.
    void StartBanner() override;
    void ShowBanner(const std::string& adsId, char size, int x, int y) override;
    engine::Vector2 GetBannerRealSize(char size) override;
    void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) override;
    // "TARVI_H5" in a browser, else the platform's name upper-cased with "_H5".
    std::string GetChannelName() override;
    std::string GetTamrackBIStyleDeviceType() override;
    std::string GetDeviceOSFullname() override;
    // "H5_DEVICE_ID", made on first use as a random lower-case hyphenated GUID.
    std::string GetDeviceUID() override;
    void AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) override;
    void SetGDPRAdsConsent(bool consent) override;
    GDPRConsentStatus GetGDPRAdsConsent() override;
    void PlayUIImpactFeedback(int type) override;
};

}  // namespace TARVI
