/*
 * Plays the phone's native layer by turning numbered actions into state changes, log lines and
 * delayed answers. Call unpacks the arguments and hands them to CallVoid, which acts, or to
 * CallRetString, which answers a question at once from the current state. Later results, such as
 * an ad closing, go through Callback to the scheduler as a text holding a tag, a value and an
 * action number. Ad readiness needs no timers: it compares the current time with stored times.
 * Reminders live only in their file and are read again whenever they are needed.
 */
#include "platform/desktop/DesktopBridge.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/BridgeProtocol.h"

namespace platform {

namespace {

void Log(const std::string& line) { engine::Debug::Log("platform: " + line); }

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

DesktopBridge::DesktopBridge(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
    const auto file = dataDir_ / DesktopSettings::kFileName;
    settings_ = DesktopSettings::Load(file);
    // Written only when missing, so a file that is there but could not be read is not replaced by
    // defaults at start.
    if (!std::filesystem::exists(file)) settings_.Save(file);
    startTime_ = Now();
    // The first ad of either kind loads after mediation has started: with the defaults, 2 + 3 = 5
    // seconds after construction. These times are fixed here, while mediationReady reads its
    // setting on each call.
    interstitialReadyAt_ = startTime_ + settings_.mediationReadySeconds + settings_.adLoadSeconds;
    rewardedReadyAt_ = interstitialReadyAt_;
}

double DesktopBridge::Now() const { return engine::Time::unscaledTime(); }

bool DesktopBridge::mediationReady() const { return Now() >= startTime_ + settings_.mediationReadySeconds; }
// Both kinds of ad share adOnScreenUntil_, so one on screen holds back the other even if that one
// is loaded. It starts at -1 and so blocks nothing before the first ad.
bool DesktopBridge::interstitialReady() const { return mediationReady() && Now() >= interstitialReadyAt_ && Now() >= adOnScreenUntil_; }
bool DesktopBridge::rewardedReady() const { return mediationReady() && Now() >= rewardedReadyAt_ && Now() >= adOnScreenUntil_; }

void DesktopBridge::Callback(double afterSeconds, int tag, const std::string& value, int action) {
    scheduler_.AfterSeconds(afterSeconds, BridgeProtocol::kCallbackObject, BridgeProtocol::kCallbackMethod,
                            BridgeProtocol::CallbackText(tag, value, action));
}

Value DesktopBridge::Call(const std::string& method, const Args& args) {
    // Missing arguments read as 0 or an empty text, so a short argument list never indexes past
    // its end.
    auto intAt = [&](std::size_t i) { return i < args.size() ? args[i].AsInt() : 0; };
    auto textAt = [&](std::size_t i) { return i < args.size() ? args[i].AsString() : std::string(); };
    if (method == BridgeProtocol::kCallVoid) {
        CallVoid(intAt(0), textAt(1), 0);
        return {};
    }
    if (method == BridgeProtocol::kCallVoidCallback) {
        // On the wire the tag is the second argument and the text the third; CallVoid takes them
        // the other way round.
        CallVoid(intAt(0), textAt(2), intAt(1));
        return {};
    }
    if (method == BridgeProtocol::kCallRetString) return Value(CallRetString(intAt(0), textAt(1)));
    engine::Debug::LogWarning(std::string("platform: ") + BridgeProtocol::kClassName + " has no method " + method);
    return {};
}

void DesktopBridge::CallVoid(int action, const std::string& param, int tag) {
    switch (action) {
        case 1: {  // open a link; "|||1" at the end asks for the in-app browser
            std::string url = param;
            const std::string inApp = "|||1";
            // The size is checked first so that the subtraction cannot wrap. Only a marker at the
            // very end is cut: "page|||1" opens "page".
            if (url.size() >= inApp.size() && url.compare(url.size() - inApp.size(), inApp.size(), inApp) == 0) {
                url.resize(url.size() - inApp.size());
            }
            Log("open url " + url);
            engine::Application::OpenURL(url);
            break;
        }
        case 7:
            Log("message box: " + param);
            break;
        case 12:  // "size,x,y,0,0,adsId,0,0"
            // Removal by action 35 lasts as long as this bridge: a later show is still logged but
            // leaves the banner hidden.
            if (!bannerRemoved_) bannerVisible_ = true;
            Log("banner shown (" + param + ")");
            break;
        case 13:
            bannerVisible_ = false;
            break;
        case 16:
            if (settings_.quitOnBack) Callback(0, 0, "", 16);
            break;
        case 31:
            ShowInterstitial();
            break;
        case 35:
            bannerRemoved_ = true;
            bannerVisible_ = false;
            break;
        case 49:
            ClearReminders();
            break;
        case 50:
            AddReminder(param);
            break;
        case 51:
            ShowRewardedVideo(param);
            break;
        case 123:
            Log("notifications registered");
            break;
        case 124:
            Log("rating prompt: " + param);
            break;
        case 132:
            // Only the exact text "1" counts as consent. The settings are saved at once so that
            // the answer holds in the next run.
            settings_.consent = param == "1";
            SaveSettings();
            break;
        case 133:
            Log("haptic feedback " + param);
            break;
        case 137:  // unfinished purchases: the desktop store has none
            break;
        case 7010:
            bannerStarted_ = true;
            break;
        case 8001:  // real-name check: passes at once
            // The one answer that carries the caller's tag back; the other callbacks are sent with
            // tag 0.
            Callback(0, tag, "", 8002);
            break;
        default:
            engine::Debug::LogWarning("platform: unknown bridge action " + std::to_string(action) + " (" + param + ")");
            break;
    }
}

std::string DesktopBridge::CallRetString(int action, const std::string& param) {
    switch (action) {
        case 52:
            return rewardedReady() ? "1" : "0";
        case 57:
            // "Y" needs three things: the banner shown by action 12 and not removed, action 7010
            // received, and mediation ready.
            return bannerVisible() && bannerStarted_ && mediationReady() ? "Y" : "N";
        case 102:
            return "(" + std::to_string(settings_.bannerWidth) + "," + std::to_string(settings_.bannerHeight) + ")";
        case 105:
        case 112:
            return settings_.deviceId.empty() ? MachineDeviceId() : settings_.deviceId;
        case 106:
            return engine::Application::operatingSystem();
        case 107:
            return "phone";
        case 118:
            return interstitialReady() ? "1" : "0";
        case 126:
            return settings_.channel;
        case 136:
            return "Y";
        case 138: {
            // First digit: mediation initialised; second: the player consents.
            if (settings_.showConsentDialog && mediationReady() && !consentDialogAsked_) {
                // Set before the callback is queued, so asking 138 again does not raise the dialog
                // twice. The flag is not saved, so a new bridge can ask again.
                consentDialogAsked_ = true;
                Callback(0, 0, "", 131);
            }
            // With consent given, this is "01" while mediation starts and "11" afterwards.
            return std::string(mediationReady() ? "1" : "0") + (settings_.consent ? "1" : "0");
        }
        case 148:
            return settings_.reviewOffer;
        case 3000:
            return "0";
        case 7050:
            return mediationReady() ? "1" : "0";
        default:
            engine::Debug::LogWarning("platform: unknown bridge question " + std::to_string(action) + " (" + param + ")");
            return "";
    }
}

void DesktopBridge::ShowInterstitial() {
    if (!interstitialReady()) {
        // An interstitial that is not ready is answered with 121 alone; neither 119 (shown) nor
        // 120 (closed) follows.
        Callback(0, 0, "", 121);
        return;
    }
    const double onScreen = settings_.interstitialSeconds;
    adOnScreenUntil_ = Now() + onScreen;
    // The next ad starts loading when this one closes. With the defaults, one shown at 10 is on
    // screen until 13 and the next is ready at 16.
    interstitialReadyAt_ = adOnScreenUntil_ + settings_.adLoadSeconds;
    Log("interstitial shown");
    Callback(0, 0, "", 119);
    Callback(onScreen, 0, "", 120);
}

void DesktopBridge::ShowRewardedVideo(const std::string& key) {
    if (!rewardedReady()) {
        // The answer is the same 55 that ends a video, but with no 54 or 53 before it, so the game
        // sees a close without a reward.
        Callback(0, 0, key, 55);
        return;
    }
    const double onScreen = settings_.rewardedSeconds;
    adOnScreenUntil_ = Now() + onScreen;
    rewardedReadyAt_ = adOnScreenUntil_ + settings_.adLoadSeconds;
    Log("rewarded video shown: " + key);
    Callback(0, 0, key, 54);
    // The reward is queued ahead of the close for the same moment. Without rewardGranted only the
    // close is sent, after the same time on screen.
    if (settings_.rewardGranted) Callback(onScreen, 0, key, 53);
    Callback(onScreen, 0, key, 55);
}

std::vector<DesktopBridge::Reminder> DesktopBridge::reminders() const {
    std::vector<Reminder> list;
    std::ifstream in(dataDir_ / kRemindersFile, std::ios::binary);
    if (!in) return list;
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: broken JSON gives a discarded value, which is not an
    // array, so the list comes back empty, as it does for a missing file.
    engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    if (!j.is_array()) return list;
    for (const auto& item : j) {
        if (!item.is_object()) continue;
        Reminder r;
        r.text = item.value("text", "");
        r.seconds = item.value("seconds", 0.0);
        r.sound = item.value("sound", "");
        r.dueUnixSeconds = item.value("due", 0LL);
        list.push_back(std::move(r));
    }
    return list;
}

void DesktopBridge::WriteReminders(const std::vector<Reminder>& list) const {
    engine::Json j = engine::Json::array();
    for (const auto& r : list) {
        j.push_back({{"text", r.text}, {"seconds", r.seconds}, {"sound", r.sound}, {"due", r.dueUnixSeconds}});
    }
    // The error code keeps a failure here from throwing; if the folder is missing, the file cannot
    // be opened and the stream check below reports it.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    std::ofstream out(dataDir_ / kRemindersFile, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out) engine::Debug::LogWarning("platform: cannot write the reminders file");
}

// Leaves a file holding an empty array rather than deleting it.
void DesktopBridge::ClearReminders() { WriteReminders({}); }

void DesktopBridge::AddReminder(const std::string& param) {
    // "text|seconds|clearAll|sound": the text itself may hold '|', so the fields are taken
    // from the right.
    auto soundBar = param.rfind('|');
    // A bar at position 0 has nothing to its left, and subtracting 1 would wrap to a search from
    // the end, so it counts as not found. For "a|b|60|1|ding" the bars found are at 8, 6 and 3,
    // giving the text "a|b", 60 seconds, clear all, and the sound "ding".
    auto clearBar = soundBar == std::string::npos || soundBar == 0 ? std::string::npos : param.rfind('|', soundBar - 1);
    auto secondsBar = clearBar == std::string::npos || clearBar == 0 ? std::string::npos : param.rfind('|', clearBar - 1);
    if (secondsBar == std::string::npos) {
        engine::Debug::LogWarning("platform: malformed reminder \"" + param + "\"");
        return;
    }
    Reminder r;
    r.text = param.substr(0, secondsBar);
    const std::string seconds = param.substr(secondsBar + 1, clearBar - secondsBar - 1);
    const bool clearAll = param.substr(clearBar + 1, soundBar - clearBar - 1) == "1";
    r.sound = param.substr(soundBar + 1);
    try {
        std::size_t used = 0;
        r.seconds = std::stod(seconds, &used);
        // stod stops at the first character it cannot use, so "60s" would pass as 60; throwing
        // here sends it to the same warning as a text with no number.
        if (used != seconds.size()) throw std::invalid_argument(seconds);
    } catch (const std::exception&) {
        engine::Debug::LogWarning("platform: malformed reminder \"" + param + "\"");
        return;
    }
    // Fractions of a second are cut: 1.5 is due 1 second from now.
    r.dueUnixSeconds = engine::WallClock::NowUnixSeconds() + static_cast<long long>(r.seconds);
    // With clearAll the file is not read, and the write below replaces its whole list with this
    // one reminder.
    auto list = clearAll ? std::vector<Reminder>{} : reminders();
    list.push_back(std::move(r));
    WriteReminders(list);
}

void DesktopBridge::SaveSettings() const { settings_.Save(dataDir_ / DesktopSettings::kFileName); }

std::string DesktopBridge::MachineDeviceId() {
    std::string machine = ReadFirstLine("/etc/machine-id");
    if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
    if (machine.empty()) {
        // One byte less than the zeroed buffer is offered, so the name is terminated even when it
        // is cut short.
        char host[256] = {0};
        if (gethostname(host, sizeof host - 1) == 0) machine = host;
    }
    // A hash, so the machine's own id never leaves it; FNV-1a keeps it stable across builds.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : "marrowvale-device:" + machine) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string id(16, '0');
    // Fills from the right, four bits per digit, so the id always has 16 digits with leading
    // zeros: a hash of 0x1f would end in "1f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, h >>= 4) id[static_cast<std::size_t>(i)] = digits[h & 0xf];
    return id;
}

}  // namespace platform
