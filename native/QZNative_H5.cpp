/*
 * Serves the bridge in a web build, where the transport calls reach no platform side: sends do
 * nothing and string queries get a fixed text. Many operations therefore answer locally, from the
 * engine, the player store or constants. The constructor settles the platform name GetChannelName
 * builds on, and GetDeviceUID creates an id once and keeps it in the store.
 */
#include "native/QZNative_H5.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace TARVI {

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for most negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A version-4 GUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case. Drawn from the
// system's entropy, not the game's seeded random source: two devices must not share one.
std::string NewGuid() {
    std::random_device device;
    // Two draws make one 64-bit seed; the cast precedes the shift because shifting a 32-bit value
    // by 32 is undefined.
    std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint8_t bytes[16];
    for (auto& b : bytes) b = static_cast<std::uint8_t>(gen() & 0xff);
    // Byte 6 keeps its low four bits under version 4, so 0xab becomes 0x4b; byte 8 keeps its low
    // six under the variant bits, so 0xc5 becomes 0x85.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace

QZNative_H5::QZNative_H5() {
    const std::string platformName = CallAction_Retstr(3000, "");
    // Empty and "0" leave WebGL_Platform at its initial value. Lower case is what the comparison
    // with "browser" in GetChannelName relies on.
    if (!platformName.empty() && platformName != "0") WebGL_Platform = Lower(platformName);
}

// Calls the root class directly, so the purchase check in the Android Start is bypassed.
void QZNative_H5::Start(const std::string& packageId) { QZNative::Start(packageId); }

void QZNative_H5::SetTarviNativeAndroidVersion(int) {}

void QZNative_H5::CheckIapPurchaseFinish() {}

void QZNative_H5::CallAction_Void(int, const std::string&) {}

void QZNative_H5::CallAction_Void_Callback(int action, int, const std::string& param, ActionCallback callback) {
    engine::Debug::Log("CallAction_Void_Callback: " + std::to_string(action) + ", param:" + param);
    last_callback_delegate = std::move(callback);
}

// Differs from "1", so a test for that answer reads it as no; it is not empty either, so a
// fallback on empty text would not fire.
std::string QZNative_H5::CallAction_Retstr(int, const std::string&) { return "unknown"; }

void QZNative_H5::OpenURL(const std::string& url, bool) { engine::Application::OpenURL(url); }

void QZNative_H5::ShowMessageBox(const std::string&) {}

void QZNative_H5::StartBanner() { engine::Debug::LogError("QZNative_H5.StartBanner: not implemented"); }

void QZNative_H5::ShowBanner(const std::string& adsId, char size, int x, int y) {
    if (!CheckStartedForBanner()) return;
    engine::Debug::Log("show ads.");
    CallAction_Void(12, BannerParam(adsId, size, x, y));
}

engine::Vector2 QZNative_H5::GetBannerRealSize(char size) { return FixedBannerSize(size); }

void QZNative_H5::FirstTimeRating(const std::string&, const std::string&, const std::string&) {}

std::string QZNative_H5::GetChannelName() {
    if (WebGL_Platform.empty() || WebGL_Platform == "browser") return "TARVI_H5";
    return Upper(WebGL_Platform) + "_H5";
}

std::string QZNative_H5::GetTamrackBIStyleDeviceType() { return ""; }

std::string QZNative_H5::GetDeviceOSFullname() { return ""; }

std::string QZNative_H5::GetDeviceUID() {
    std::string id = engine::PlayerPrefs::GetString("H5_DEVICE_ID", "");
    if (!id.empty()) return id;
    id = NewGuid();
    engine::PlayerPrefs::SetString("H5_DEVICE_ID", id);
    // Saved at once, so the id does not wait for a later save; if it were lost, the next call
    // would draw a new one.
    engine::PlayerPrefs::Save();
    return id;
}

void QZNative_H5::AddLocalNotification(const std::string&, float, bool, const std::string&) {}

void QZNative_H5::SetGDPRAdsConsent(bool) {}

GDPRConsentStatus QZNative_H5::GetGDPRAdsConsent() { return GDPRConsentStatus::HAS_USER_CONSENT; }

void QZNative_H5::PlayUIImpactFeedback(int) {}

}  // namespace TARVI
