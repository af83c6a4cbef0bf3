#include "native/QZNative_Android.h"

#include "engine/storage/PlayerPrefs.h"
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
    if (CallAction_Retstr(136, std::to_string(version)) == "Y") engine::PlayerPrefs::SetInt("IsNewTarviAndroidNativeVersion", 1);
}

void QZNative_Android::CheckIapPurchaseFinish() { CallAction_Void(137, ""); }

void QZNative_Android::CallAction_Void(int action, const std::string& param) {
    BridgeClass().CallStatic("android_callaction_void", {action, param});
}

void QZNative_Android::CallAction_Void_Callback(int action, int tag, const std::string& param, ActionCallback callback) {
    last_callback_delegate = std::move(callback);
    BridgeClass().CallStatic("android_callaction_void_callback", {action, tag, param});
}

std::string QZNative_Android::CallAction_Retstr(int action, const std::string& param) {
    return BridgeClass().CallStaticString("android_callaction_retstring", {action, param});
}

std::string QZNative_Android::GetChannelName() { return CallAction_Retstr(126, ""); }

}  // namespace TARVI
