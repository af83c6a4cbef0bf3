#pragma once
// The game's only road to the phone's native layer. Every native operation is a numbered
// action sent through one of three transport calls; the platform side answers later with
// "tag#$#value#$#action" texts that the root application object hands to Native_Callback.
// One instance per process (Instance), never destroyed. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace TARVI {

// Where an interstitial is shown; travels with action 31 as its integer.
enum class InterstitialLocation { Default = 0, Startup = 1, HomeScreen = 2, LevelComplete = 3 };

enum class GDPRConsentStatus { SDK_NOT_INITIALIZED = 0, HAS_USER_CONSENT = 1, NO_USER_CONSENT = 2 };

class QZNative {
public:
    using RewardedVideoCallbackDelegate = std::function<void(const std::string& key, int tag)>;
    using HuaWeiGiftCodeDelegate = std::function<void()>;
    // The answer to a void-with-callback call: (tag, value).
    using ActionCallback = std::function<void(int tag, const std::string& value)>;

    // Created as the Android variant on first use; lives for the process.
    static QZNative* Instance();
    // A fresh bridge in place of the current one, as at process start, for a new engine run
    // in the same process (tests). Pointers to the old instance dangle afterwards.
    static void ResetInstance();
    virtual ~QZNative() = default;

    engine::Event<> OnRealNameAuthenticationSuceess;  // callback 8002
    engine::Event<> OnRealNameAuthenticationUIClose;  // callback 8003
    // A purchase (callback 11) also removes ads and the banner.
    bool s_removeAdsByPurchaseAnything = true;
    std::function<void(const std::string& productId)> OnInAppPurchaseRetrySuccess;  // callback 11
    std::function<void(const std::string&)> OnSubscription;                         // callback 127
    std::function<void(const std::string&)> OnIapFail;                              // callback 129
    engine::Event<> OnInterstitialStart;                                            // callback 119
    engine::Event<> OnInterstitialClose;                                            // callback 120
    std::function<void()> OnInterstitialFail;                                       // callback 121
    std::function<void()> OnFeedListShow;                                           // callback 141
    std::function<void()> OnFeedListHide;                                           // callback 142
    engine::Event<int> OnAdsClick;                                                  // callback 122, the ad kind
    RewardedVideoCallbackDelegate OnRewardedVideoReward;                            // callback 53
    engine::Event<const std::string&, int> OnRewardedVideoStart;                    // callback 54 (key, tag)
    engine::Event<const std::string&, int> OnRewardedVideoClose;                    // callback 55 (key, tag)
    std::function<void(int reason)> OnRewardedVideoNotReady;
    HuaWeiGiftCodeDelegate OnHuaWeiGiftCodeSuccessed;  // callback 109
    std::function<void()> OnShowGDPRDialog;            // callback 131
    const std::vector<std::string> ACTION_MESSAGE_SEPARATOR{"#$#"};
    bool s_started = false;
    // Key of the last rewarded video asked for; the reward callbacks apply to it.
    std::string s_lastRewardedVideoKey;
    // Kept from the last void-with-callback call; receives callbacks no row handles.
    ActionCallback last_callback_delegate;
    // Rewarded-video unlock flags, in memory only.
    std::map<std::string, bool> s_rewardItemUnlockedMap;

    virtual void Start(const std::string& packageId);
    virtual void SetTarviNativeAndroidVersion(int version) = 0;
    virtual void CheckIapPurchaseFinish() = 0;
    // True from installation until the second launch's Start.
    virtual bool IsFirstRunAfterInstall();

    // --- transport; operations without a parameter send "" ---
    virtual void CallAction_Void(int action, const std::string& param) = 0;
    // Keeps callback (also an empty one) in last_callback_delegate, then sends.
    virtual void CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) = 0;
    // Synchronous; whatever text the platform side answers.
    virtual std::string CallAction_Retstr(int action, const std::string& param) = 0;

    // Sends the message with one text argument to every active object's components that
    // registered a method of that name; objects without one are skipped.
    virtual void Broadcast(const std::string& message, const std::string& argument);
    // Entry of every native message.
    virtual void Native_Callback(const std::string& message);
    // The callback switch; true when the action was handled.
    virtual bool HandleActionCallback(int tag, const std::string& value, int action);

    virtual void SetInAppPurchased(const std::string& productId, bool bought);

    // --- operations; the base forms below serve a variant that does not replace them ---
    // The engine opens the url; openInApp is ignored.
    virtual void OpenURL(const std::string& url, bool openInApp);
    virtual void ShowMessageBox(const std::string& titleAndMessage);
    virtual void StartBanner() = 0;
    // size is the platform side's one-character banner code; x and y its position codes.
    virtual void ShowBanner(const std::string& adsId, char size, int x, int y) = 0;
    virtual void HideBanner();
    virtual void RemoveBanner();
    virtual bool IsBannerReallyVisible();
    // Width and height in pixels; (0, 0) when unknown.
    virtual engine::Vector2 GetBannerRealSize(char size) = 0;
    virtual bool IsInterstitialReady();
    virtual void ShowInterstitial(InterstitialLocation location);
    virtual void FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) = 0;
    virtual bool IsIPad();
    virtual float getIOSDisplayScaleTimes();
    virtual std::string GetChannelName() = 0;
    virtual std::string GetTamrackBIStyleDeviceType();
    virtual std::string GetDeviceOSFullname() = 0;
    virtual std::string GetDeviceUID();
    virtual void RegisterNotification();
    virtual void ClearAllLocalNotifications();
    // The seven return reminders, their waits from one reading of the local wall clock.
    // Each text may hold alternatives separated by "|||", picked anew for every reminder.
    virtual void AddCommonLocalNotifications(const std::string& firstText, const std::string& secondText,
                                             const std::string& thirdText);
    // seconds: the wait from now; sound: a file name the platform side plays.
    virtual void AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) = 0;
    virtual bool IsRewardedVideoReady(bool honourAdsRemoved, const std::string& key) = 0;
    // The outcome arrives as callbacks 54, 53 and 55.
    virtual void ShowRewardedVideo(const std::string& key, bool relock) = 0;
    virtual bool IsRewardItemUnlocked(const std::string& key);
    virtual void SetRewardItemUnlocked(const std::string& key, bool unlocked);
    virtual bool IsNetworkAvailable();
    virtual bool IsWifiNetworkAvailable();
    virtual void SetGDPRAdsConsent(bool consent);
    virtual GDPRConsentStatus GetGDPRAdsConsent();
    virtual void PlayUIImpactFeedback(int type);
    virtual bool IsAdsRemoved();
    virtual void SetAdsRemoved(bool removed);

    // One piece of text split on "|||" (empty pieces kept), chosen by the engine's random
    // source.
    std::string getRandomString(const std::string& text);

    // The first non-empty answer of GetChannelName, asked again while it is empty.
    std::string CachedChannelName();

protected:
    QZNative() = default;

    // Banner codes the iOS and WebGL builds know without asking: '1' 320 x 50, '2' 300 x 250,
    // '3' 468 x 60, '4' 728 x 90, anything else (0, 0).
    static engine::Vector2 FixedBannerSize(char size);
    // Action 12's text: "size,x,y,0,0,adsId,0,0".
    static std::string BannerParam(const std::string& adsId, char size, int x, int y);
    // False (after the error line and a quit request) when Start has not run.
    bool CheckStartedForBanner();
    // Action 50's text: "text|seconds|clearAll|sound".
    static std::string ReminderParam(const std::string& text, float seconds, bool clearAll, const std::string& sound);
    // Action 138's answer: two digits, the first whether the ad SDK is initialised. "00" and
    // "01" are not initialised, "10" is no consent, other digit pairs are consent. Anything
    // that is not two digits (empty, "unknown", garbled) reads as not initialised: consent
    // is never assumed from an answer the platform side did not give.
    static GDPRConsentStatus ReadConsentAnswer(const std::string& answer);

private:
    // Master listener volume back to 1 after an ad, unless the sound player's Mute is on.
    static void RestoreVolume();
    static void SilenceVolume();
    void OnPurchaseSucceeded(const std::string& productId, bool& handled);

    std::string cachedChannelName_;
};

}  // namespace TARVI
