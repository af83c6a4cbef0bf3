/*
 * Turns each bridge operation into a numbered action with a text parameter and sends it through
 * three static calls on the platform side's bridge class. Queries read their answer from the
 * synchronous string call, while the outcome of a shown video comes back later as callbacks. Those
 * callbacks rely on state kept in the base class, such as last_callback_delegate and
 * s_lastRewardedVideoKey, so it is written before the action goes out.
 */
#include "native/QZNative_Android.h"

#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZEngineHelper.h"
#include "platform/NativeClass.h"

namespace TARVI {

namespace {
// A fresh handle per call: nothing of the platform side is kept between calls.
platform::NativeClass BridgeClass() { return platform::NativeClass("yh.utils.QZLibraryAndroidEngine"); }
}  // namespace

void QZNative_Android::Start(const std::string& packageId) {
    QZNative::Start(packageId);
    CheckIapPurchaseFinish();
}

void QZNative_Android::SetTarviNativeAndroidVersion(int version) {
    // Written without a save: nothing reads it, and the next save of the store takes it along.
    if (CallAction_Retstr(136, std::to_string(version)) == "Y") engine::PlayerPrefs::SetInt("IsNewTarviAndroidNativeVersion", 1);
}

void QZNative_Android::CheckIapPurchaseFinish() { CallAction_Void(137, ""); }

void QZNative_Android::CallAction_Void(int action, const std::string& param) {
    BridgeClass().CallStatic("android_callaction_void", {action, param});
}

void QZNative_Android::CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) {
    // A single slot holds the callback, so a second call replaces the first one's even if that is
    // still unanswered. It is filled before the send, or an answer arriving during the call would
    // meet the previous callback.
    last_callback_delegate = std::move(callback);
    BridgeClass().CallStatic("android_callaction_void_callback", {action, tag, param});
}

std::string QZNative_Android::CallAction_Retstr(int action, const std::string& param) {
    return BridgeClass().CallStaticString("android_callaction_retstring", {action, param});
}

void QZNative_Android::OpenURL(const std::string& url, bool openInApp) { CallAction_Void(1, openInApp ? url + "|||1" : url); }

void QZNative_Android::ShowMessageBox(const std::string& titleAndMessage) {
    CallAction_Void_Callback(7, -1, titleAndMessage, nullptr);
}

void QZNative_Android::StartBanner() { CallAction_Void(7010, ""); }

void QZNative_Android::ShowBanner(const std::string& adsId, char size, int x, int y) {
    if (!CheckStartedForBanner()) return;
    CallAction_Void(12, BannerParam(adsId, size, x, y));
}

engine::Vector2 QZNative_Android::GetBannerRealSize(char size) {
    // The code travels as the character itself: '1' is sent as "1", where std::to_string would
    // give "49".
    return QZEngineHelper::ParsePositionString(CallAction_Retstr(102, std::string(1, size)));
}

bool QZNative_Android::IsInterstitialReady() {
    if (IsAdsRemoved()) return false;
    // Only the exact text "1" means ready; an empty or other answer reads as false.
    return CallAction_Retstr(118, "") == "1";
}

void QZNative_Android::FirstTimeRating(const std::string& title, const std::string& msg, const std::string& rateUrl) {
    CallAction_Void(124, title + "," + msg + "," + rateUrl);
}

std::string QZNative_Android::GetChannelName() { return CallAction_Retstr(126, ""); }

std::string QZNative_Android::GetTamrackBIStyleDeviceType() { return CallAction_Retstr(107, ""); }

std::string QZNative_Android::GetDeviceOSFullname() { return CallAction_Retstr(106, ""); }

std::string QZNative_Android::GetDeviceUID() {
    std::string id = CallAction_Retstr(105, "");
    if (id.empty()) return CallAction_Retstr(112, "");
    return id;
}

void QZNative_Android::AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) {
    CallAction_Void(50, ReminderParam(text, seconds, clearAll, sound));
}

bool QZNative_Android::IsRewardedVideoReady(bool honourAdsRemoved, const std::string& key) {
    if (honourAdsRemoved && IsAdsRemoved()) return false;
    return CallAction_Retstr(52, key) == "1";
}

void QZNative_Android::ShowRewardedVideo(const std::string& key, bool relock) {
    // These checks run only when OnRewardedVideoNotReady is set and the channel is not AUDIT.
    // Reason 1 is no network, reason 2 a video that is not ready; either return leaves the last
    // key and the unlock flag untouched.
    if (OnRewardedVideoNotReady && CachedChannelName() != "AUDIT") {
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            OnRewardedVideoNotReady(1);
            return;
        }
        // Passing false skips the ads-removed test, so removed ads do not block a rewarded video
        // here.
        if (!IsRewardedVideoReady(false, "")) {
            OnRewardedVideoNotReady(2);
            return;
        }
    }
    // Key and relock come before the send, so the reward callbacks apply to this key and a late
    // relock cannot wipe a fresh unlock.
    s_lastRewardedVideoKey = key;
    if (relock) SetRewardItemUnlocked(key, false);
    CallAction_Void(51, key);
}

void QZNative_Android::SetGDPRAdsConsent(bool consent) { CallAction_Void(132, consent ? "1" : "0"); }

GDPRConsentStatus QZNative_Android::GetGDPRAdsConsent() { return ReadConsentAnswer(CallAction_Retstr(138, "")); }

void QZNative_Android::PlayUIImpactFeedback(int type) { CallAction_Void(133, std::to_string(type)); }

}  // namespace TARVI
