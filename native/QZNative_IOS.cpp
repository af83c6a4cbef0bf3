/*
 * Answers platform calls locally on iOS: URLs go to the engine, banner sizes come from
 * FixedBannerSize, and notifications go on to the Android base class after a check of their sound
 * file.
 */
#include "native/QZNative_IOS.h"

#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"

namespace TARVI {

void QZNative_IOS::Start(const std::string& packageId) { QZNative::Start(packageId); }

void QZNative_IOS::SetTarviNativeAndroidVersion(int) {}

void QZNative_IOS::CallAction_Void(int, const std::string&) {}

// The callback is stored, not run, and a later call replaces the one held.
void QZNative_IOS::CallAction_Void_Callback(int, int, const std::string&, ActionCallback callback) {
    last_callback_delegate = std::move(callback);
}

std::string QZNative_IOS::CallAction_Retstr(int, const std::string&) { return "unknown"; }

void QZNative_IOS::OpenURL(const std::string& url, bool) { engine::Application::OpenURL(url); }

engine::Vector2 QZNative_IOS::GetBannerRealSize(char size) { return FixedBannerSize(size); }

std::string QZNative_IOS::GetChannelName() { return "APP_STORE"; }

void QZNative_IOS::AddLocalNotification(const std::string& text, float seconds, bool clearAll, const std::string& sound) {
    std::error_code ec;
    // This form of exists does not throw; a lookup that fails counts as a missing file.
    const bool present = !sound.empty() && std::filesystem::exists(engine::Application::dataPath().parent_path() / sound, ec);
    QZNative_Android::AddLocalNotification(text, seconds, clearAll, present ? sound : std::string());
}

}  // namespace TARVI
