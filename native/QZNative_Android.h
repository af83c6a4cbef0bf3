#pragma once
// The bridge variant the game creates: actions go to the static methods of the platform
// side's bridge class. The iOS and WebGL variants derive from it and replace only what
// differs on their platforms.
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

    // openInApp appends "|||1" to the url.
    void OpenURL(const std::string& url, bool openInApp) override;
    // Tag -1 and no callback, so the kept callback is cleared.
    void ShowMessageBox(const std::string& titleAndMessage) override;
    void StartBanner() override;
    // Needs Start: without it the application quits.
    void ShowBanner(const std::string& adsId, char size, int x, int y) override;
    // The platform side answers "(width,height)".
    engine::Vector2 GetBannerRealSize(char size) override;
    // False without asking while ads are removed.
    bool IsInterstitialReady() override;
    // "title,msg,rateUrl", nothing escaped.
    void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) override;
    // Asked anew on every call; CachedChannelName keeps the first non-empty answer.
    std::string GetChannelName() override;
    std::string GetTamrackBIStyleDeviceType() override;
    std::string GetDeviceOSFullname() override;
    // Action 105, or action 112 when that answers the empty text. Never cached.
    std::string GetDeviceUID() override;
    void AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) override;
    bool IsRewardedVideoReady(bool honourAdsRemoved, const std::string& key) override;
    void ShowRewardedVideo(const std::string& key, bool relock) override;
    void SetGDPRAdsConsent(bool consent) override;
    GDPRConsentStatus GetGDPRAdsConsent() override;
    void PlayUIImpactFeedback(int type) override;
};

}  // namespace TARVI
