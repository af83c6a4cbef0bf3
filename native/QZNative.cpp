/*
 * Connects the game with the platform layer: outgoing requests become an action number with a text
 * parameter, and answers come back as one text of three fields. Native_Callback splits that text,
 * sends a named message to the scene or lets HandleActionCallback consume the action, and
 * otherwise passes the value to the last stored callback. One process-wide instance, a
 * QZNative_Android, is built on first use. First-run, purchase and ad-removal flags are kept in
 * PlayerPrefs, while reward unlocks are kept in a map in memory. Start should run early, because
 * the first-run answer and the banner check depend on it.
 */
#include "native/QZNative.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "native/QZNative_Android.h"
#include "native/QZProductCatalogue.h"
#include "native/YHApplication.h"
#include "native/sound/YHSound2D.h"

namespace TARVI {

namespace {

// The first-run keys move once per process, however often Start runs: a second Start in
// the install run would otherwise end that run's first-run answer early.
bool g_firstRunKeysUpdated = false;

// One optional sign, then decimal digits only.
bool ParseDecimal(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars knows a minus but no plus, so the plus is skipped here. The next line then
    // refuses a second sign, as in "+-5".
    if (begin != end && *begin == '+') ++begin;
    if (begin != end && *begin == '-' && begin != text.data()) return false;
    if (begin == end) return false;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Both tests are needed: ec catches a number too large for int, and the pointer catches
    // leftovers as in "12a". In that last case out has already been written, so ignore it when the
    // answer is false.
    return ec == std::errc() && ptr == end;
}

// The three fields of a callback message; nullopt as soon as a fourth begins, so a message
// of many separators costs no more than one of four fields.
std::optional<std::array<std::string, 3>> SplitThreeFields(const std::string& text, const std::string& separator) {
    std::array<std::string, 3> fields;
    std::size_t from = 0;
    // Taking "|" as the separator, "7|ok|11" gives "7", "ok" and "11". "7|ok" fails inside this
    // loop, and "7|a|b|11" fails at the check after it. Fields may be empty.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto at = text.find(separator, from);
        if (at == std::string::npos) return std::nullopt;
        fields[i] = text.substr(from, at - from);
        from = at + separator.size();
    }
    if (text.find(separator, from) != std::string::npos) return std::nullopt;
    fields[2] = text.substr(from);
    return fields;
}

// Returns at least one part, even for an empty text, and getRandomString relies on that when it
// picks an index. Split at "|||", "a||||||b" gives "a", "" and "b".
std::vector<std::string> SplitKeepingEmpty(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

// Asks the registered types, not the live objects, so a message can pass here and still find no
// receiver in the scene.
bool AnyTypeTakesMessage(const std::string& method) {
    for (const engine::TypeInfo* t : engine::TypeRegistry::All()) {
        for (const auto& m : t->methods) {
            if (m.message && m.name == method) return true;
        }
    }
    return false;
}

}  // namespace

namespace {
std::unique_ptr<QZNative>& InstanceSlot() {
    static std::unique_ptr<QZNative> instance;
    return instance;
}
}  // namespace

// The slot keeps ownership. The pointer is good until ResetInstance, after which the next call
// builds a new object.
QZNative* QZNative::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot.reset(new QZNative_Android());
    return slot.get();
}

void QZNative::ResetInstance() {
    InstanceSlot().reset();
    // Clearing the flag lets the next Start move the first-run keys again, as a new process would.
    g_firstRunKeysUpdated = false;
}

void QZNative::Start(const std::string& packageId) {
    engine::Debug::Log("QZNative.Start: " + packageId);
    s_started = true;
    if (!g_firstRunKeysUpdated) {
        g_firstRunKeysUpdated = true;
        // Two keys are used so that the answer stays true for the whole install run. The first
        // process only sets the "2" key to 0; the second finds it 0 and then writes the key that
        // IsFirstRunAfterInstall reads.
        if (engine::PlayerPrefs::GetInt("isFirstRunAfterInstall2", 1) == 1) {
            engine::PlayerPrefs::SetInt("isFirstRunAfterInstall2", 0);
        } else {
            engine::PlayerPrefs::SetInt("isFirstRunAfterInstall", 0);
        }
    }
    engine::PlayerPrefs::Save();
}

// The default of 1 means a key not yet written reads as a first run. In the second process the
// answer is therefore still true until Start has run.
bool QZNative::IsFirstRunAfterInstall() { return engine::PlayerPrefs::GetInt("isFirstRunAfterInstall", 1) == 1; }

void QZNative::Broadcast(const std::string& message, const std::string& argument) {
    // Only methods a component type registered for messages can be reached by name: the
    // engine's own methods (a sound source's Stop, a video player's Pause) stay out of reach.
    if (!AnyTypeTakesMessage(message)) {
        engine::Debug::LogWarning("QZNative.Broadcast: \"" + message + "\" is not a message any object takes; ignored");
        return;
    }
    // The objects are collected before the first call, because a handler may create or destroy
    // objects while the message goes round. References that have become empty are skipped.
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (engine::GameObject* go : engine::GameObject::AllObjects()) objects.emplace_back(go);
    for (auto& ref : objects) {
        engine::GameObject* go = ref.get();
        // Checked when the object's turn comes, so one switched off by an earlier handler no
        // longer gets the message.
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<engine::Ref<engine::Component>> components;
        // The same precaution within one object: a handler may remove components, its own
        // included.
        for (auto& c : go->components()) components.emplace_back(c.get());
        for (auto& cref : components) {
            engine::Component* c = cref.get();
            if (!c) continue;
            const engine::TypeInfo* type = c->GetTypeInfo();
            const engine::MethodInfo* method = type ? type->FindMethod(message) : nullptr;
            // The mark is tested again for this type, because another type may have a method of
            // the same name that is not registered for messages.
            if (method && method->message) c->CallMethod(message, argument);
        }
    }
}

// The fields arrive in the order tag, value, action. The tag is passed on to listeners, and the
// action decides who gets the value.
void QZNative::Native_Callback(const std::string& message) {
    const auto split = SplitThreeFields(message, ACTION_MESSAGE_SEPARATOR.front());
    if (!split) {
        constexpr std::size_t kShown = 80;
        engine::Debug::LogWarning("QZNative.Native_Callback: not a message of three fields, dropped: \"" +
                                  message.substr(0, kShown) + (message.size() > kShown ? "...\"" : "\""));
        return;
    }
    const auto& fields = *split;
    int tag = 0;
    int action = 0;
    if (!ParseDecimal(fields[0], tag) || !ParseDecimal(fields[2], action)) {
        engine::Debug::LogError("QZNative.Native_Callback: tag or action is not a number: \"" + message + "\"");
        return;
    }
    const std::string& value = fields[1];
    if (action == 56) {
        // Splits at the first comma, so the argument may hold more of them: "OnPay,1,2" calls
        // OnPay with "1,2". A value without a comma is dropped without a log line.
        const auto comma = value.find(',');
        if (comma == std::string::npos) return;
        Broadcast(value.substr(0, comma), value.substr(comma + 1));
        return;
    }
    // True means the action is finished here. The stored callback sees only the actions left over.
    if (HandleActionCallback(tag, value, action)) return;
    if (last_callback_delegate) {
        // A copy: the callback may make another call that replaces the kept one.
        ActionCallback callback = last_callback_delegate;
        callback(tag, value);
    }
}

void QZNative::SilenceVolume() { YHSound2D::SetListenerVolume(0.f); }

void QZNative::RestoreVolume() {
    // While muted, the volume stays where it is. Otherwise it goes to 1, not to the level before
    // SilenceVolume, which is not remembered.
    if (!YHSound2D::Mute()) YHSound2D::SetListenerVolume(1.f);
}

// handled tells Native_Callback whether to stop. False lets the product id go on to the stored
// callback.
void QZNative::OnPurchaseSucceeded(const std::string& productId, bool& handled) {
    // The id becomes a preference key: only products of the game's store may write one.
    if (!QZProductCatalogue::IsKnownProductId(productId)) {
        engine::Debug::LogWarning("QZNative: purchase of unknown product \"" + productId + "\" ignored");
        // Marked as handled so that the stored callback does not take the unknown id for a
        // purchase.
        handled = true;
        return;
    }
    // Stored and saved before any callback runs, so a callback that looks up the product already
    // finds it bought.
    engine::PlayerPrefs::SetInt(productId, 1);
    engine::PlayerPrefs::Save();
    if (s_removeAdsByPurchaseAnything) {
        SetAdsRemoved(true);
        RemoveBanner();
    }
    // A stored callback has precedence and gets the id from Native_Callback. The retry handler is
    // used only when no such callback is set.
    if (last_callback_delegate) {
        handled = false;
    } else if (OnInAppPurchaseRetrySuccess) {
        OnInAppPurchaseRetrySuccess(productId);
        handled = true;
    } else {
        handled = false;
    }
}

bool QZNative::HandleActionCallback(int tag, const std::string& value, int action) {
    auto moreGame = [](YHApplication::MoreGameEvent e) {
        // Without an application instance the event is lost, yet the action still counts as
        // handled.
        if (auto app = YHApplication::AppInstance()) app->OnMoreGameEvent(e);
    };
    switch (action) {
        case 11: {
            bool handled = false;
            OnPurchaseSucceeded(value, handled);
            return handled;
        }
        case 16:
            engine::Application::Quit();
            return true;
        case 53:
            // Unlocked before the handler is called, so a handler that asks IsRewardItemUnlocked
            // gets true. The key is the last one stored, not one from the message, so starting
            // another video first would change who gets the reward.
            s_rewardItemUnlockedMap[s_lastRewardedVideoKey] = true;
            if (OnRewardedVideoReward) OnRewardedVideoReward(s_lastRewardedVideoKey, tag);
            return true;
        case 54:
            // The sound goes off before the listeners run; the closing action below restores it,
            // also ahead of its listeners.
            SilenceVolume();
            OnRewardedVideoStart.Invoke(s_lastRewardedVideoKey, tag);
            return true;
        case 55:
            RestoreVolume();
            OnRewardedVideoClose.Invoke(s_lastRewardedVideoKey, tag);
            return true;
        case 68:
            moreGame(YHApplication::MoreGameEvent::Show);
            return true;
        case 69:
            moreGame(YHApplication::MoreGameEvent::Close);
            return true;
        case 70:
            moreGame(YHApplication::MoreGameEvent::Selected);
            return true;
        // Consumed without effect, so that it does not reach the stored callback.
        case 74:
            return true;
        case 94:
            SilenceVolume();
            return true;
        case 95:
            RestoreVolume();
            return true;
        case 109:
            if (OnHuaWeiGiftCodeSuccessed) OnHuaWeiGiftCodeSuccessed();
            return true;
        case 119:
            SilenceVolume();
            OnInterstitialStart.Invoke();
            return true;
        case 120:
            RestoreVolume();
            OnInterstitialClose.Invoke();
            return true;
        case 121:
            if (OnInterstitialFail) OnInterstitialFail();
            return true;
        case 122:
            // The value is parsed only when someone listens, so a bad value without listeners is
            // not logged.
            if (!OnAdsClick.Empty()) {
                int kind = 0;
                if (!ParseDecimal(value, kind)) {
                    engine::Debug::LogError("QZNative: ad click kind is not a number: \"" + value + "\"");
                } else {
                    OnAdsClick.Invoke(kind);
                }
            }
            return true;
        case 127:
            if (OnSubscription) OnSubscription(value);
            return true;
        case 129:
            if (OnIapFail) OnIapFail(value);
            return true;
        case 131:
            if (OnShowGDPRDialog) OnShowGDPRDialog();
            return true;
        case 141:
            if (OnFeedListShow) OnFeedListShow();
            return true;
        case 142:
            if (OnFeedListHide) OnFeedListHide();
            return true;
        case 8002:
            OnRealNameAuthenticationSuceess.Invoke();
            return true;
        case 8003:
            OnRealNameAuthenticationUIClose.Invoke();
            return true;
        default:
            // False sends the value of an action not listed here to the stored callback, so a new
            // case takes that action away from it.
            return false;
    }
}

void QZNative::SetInAppPurchased(const std::string& productId, bool bought) {
    // The product id itself is the key, the same one OnPurchaseSucceeded writes, so false here
    // undoes a recorded purchase.
    engine::PlayerPrefs::SetInt(productId, bought ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void QZNative::RemoveBanner() { CallAction_Void(35, ""); }

bool QZNative::IsRewardItemUnlocked(const std::string& key) {
    // find is used because operator[] would add an entry for each key merely asked about.
    auto it = s_rewardItemUnlockedMap.find(key);
    return it != s_rewardItemUnlockedMap.end() && it->second;
}

void QZNative::SetRewardItemUnlocked(const std::string& key, bool unlocked) { s_rewardItemUnlockedMap[key] = unlocked; }

bool QZNative::IsAdsRemoved() { return engine::PlayerPrefs::GetInt("isRemovedAds", 0) == 1; }

// Changes only the stored flag. A banner already showing needs RemoveBanner as well, as
// OnPurchaseSucceeded does.
void QZNative::SetAdsRemoved(bool removed) {
    engine::PlayerPrefs::SetInt("isRemovedAds", removed ? 1 : 0);
    engine::PlayerPrefs::Save();
}

std::string QZNative::CachedChannelName() {
    // Empty means not fetched yet, so an empty channel name is asked for again on the next call.
    if (cachedChannelName_.empty()) cachedChannelName_ = GetChannelName();
    return cachedChannelName_;
}

void QZNative::OpenURL(const std::string& url, bool) { engine::Application::OpenURL(url); }

void QZNative::ShowMessageBox(const std::string&) {}

void QZNative::HideBanner() { CallAction_Void(13, ""); }

bool QZNative::IsBannerReallyVisible() { return CallAction_Retstr(57, "") == "Y"; }

bool QZNative::IsInterstitialReady() { return true; }

void QZNative::ShowInterstitial(InterstitialLocation location) {
    // The enum's number is sent as text, so renumbering InterstitialLocation changes what the
    // receiver gets.
    CallAction_Void(31, std::to_string(static_cast<int>(location)));
}

bool QZNative::IsIPad() { return false; }

float QZNative::getIOSDisplayScaleTimes() { return 1.f; }

std::string QZNative::GetTamrackBIStyleDeviceType() { return ""; }

std::string QZNative::GetDeviceUID() { return engine::Application::deviceUniqueIdentifier(); }

void QZNative::RegisterNotification() { CallAction_Void(123, ""); }

void QZNative::ClearAllLocalNotifications() { CallAction_Void(49, ""); }

void QZNative::AddCommonLocalNotifications(const std::string& firstText, const std::string& secondText,
                                           const std::string& thirdText) {
    constexpr std::int64_t kDayMs = 86'400'000;
    constexpr std::int64_t kHourMs = 3'600'000;
    const std::int64_t nowMs = engine::WallClock::NowUnixMs();
    const engine::DateTime now = engine::WallClock::ToLocal(nowMs);
    engine::DateTime today = now;
    today.hour = today.minute = today.second = today.millisecond = 0;
    const std::int64_t todayStartMs = engine::WallClock::FromLocal(today);
    // Whole seconds from now to hour:00 local time on the date `days` after today. The date
    // is taken at its noon so a shorter or longer day in between cannot shift it.
    auto waitUntil = [&](int days, int hour) {
        // On a day of 25 hours, midnight plus 24 hours is still 23:00 of the same date; the extra
        // 12 hours give 11:00 of the right one.
        engine::DateTime date = engine::WallClock::ToLocal(todayStartMs + days * kDayMs + 12 * kHourMs);
        date.hour = hour;
        date.minute = date.second = date.millisecond = 0;
        const std::int64_t waitMs = engine::WallClock::FromLocal(date) - nowMs;
        // The division is done in whole numbers and drops the milliseconds left over.
        return static_cast<float>(waitMs / 1000);
    };
    float first = 0;
    int shift = 0;  // the noon and evening reminders come a day earlier after midnight
    // A full day's wait would end in the night when now is between 23:00 and 06:00, so the first
    // reminder moves to 22:00. At 03:00 that is 19 hours, 68400 s; at 23:30 it is 22.5 hours,
    // 81000 s.
    if (now.hour < 6) {
        first = waitUntil(0, 22);
        shift = -1;
    } else if (now.hour == 23) {
        first = waitUntil(1, 22);
    } else {
        first = 86'400.f;
    }
    const std::string sound = "notifi.mp3";
    AddLocalNotification(getRandomString(firstText), first, false, sound);
    // At 02:00 on the 10th the shift of -1 puts these on the 11th, 13th and 15th, and the evening
    // ones on the 12th, 14th and 16th. The smallest offset is then 1 day, so the waits stay
    // positive. The text is drawn anew for each reminder.
    for (int days : {2, 4, 6}) AddLocalNotification(getRandomString(secondText), waitUntil(days + shift, 12), false, sound);
    for (int days : {3, 5, 7}) AddLocalNotification(getRandomString(thirdText), waitUntil(days + shift, 18), false, sound);
}

bool QZNative::IsNetworkAvailable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool QZNative::IsWifiNetworkAvailable() {
    return engine::Application::internetReachability() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void QZNative::SetGDPRAdsConsent(bool) {}

GDPRConsentStatus QZNative::GetGDPRAdsConsent() { return GDPRConsentStatus::HAS_USER_CONSENT; }

void QZNative::PlayUIImpactFeedback(int) {}

std::string QZNative::getRandomString(const std::string& text) {
    const auto pieces = SplitKeepingEmpty(text, "|||");
    // "Hi|||Hello" gives one of the two at random, and a text without the separator comes back
    // whole. Range excludes its upper end, so the index stays inside the list.
    return pieces[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pieces.size())))];
}

engine::Vector2 QZNative::FixedBannerSize(char size) {
    switch (size) {
        case '1': return {320, 50};
        case '2': return {300, 250};
        case '3': return {468, 60};
        case '4': return {728, 90};
        // A zero size says that the character names none of the fixed sizes.
        default: return {0, 0};
    }
}

std::string QZNative::BannerParam(const std::string& adsId, char size, int x, int y) {
    // Size '1' at 10, 20 with the id "abc" gives "1,10,20,0,0,abc,0,0". The parts are found by
    // position, so adsId must hold no comma. The size is wrapped in a string because adding a char
    // to a literal would move a pointer.
    return std::string(1, size) + "," + std::to_string(x) + "," + std::to_string(y) + ",0,0," + adsId + ",0,0";
}

// Start must have run before, since it sets s_started. Otherwise the application is told to quit,
// and false tells the caller to stop.
bool QZNative::CheckStartedForBanner() {
    if (s_started) return true;
    engine::Debug::LogError("YHUtils not started, quiting!");
    engine::Application::Quit();
    return false;
}

std::string QZNative::ReminderParam(const std::string& text, float seconds, bool clearAll, const std::string& sound) {
    // Plain decimal digits, shortest that reads back as the same float: whole numbers carry
    // no fraction and no exponent ("600000", never "6e+05").
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    // If the conversion fails, the wait becomes "0" instead of a half-written number.
    const std::string secondsText = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // "Hi" after 86400 seconds with the sound "a.mp3" gives "Hi|86400|0|a.mp3". A "|" inside the
    // text would add a field and shift those after it.
    return text + "|" + secondsText + "|" + (clearAll ? "1" : "0") + "|" + sound;
}

GDPRConsentStatus QZNative::ReadConsentAnswer(const std::string& answer) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // An answer that is not exactly two digits, the empty one included, counts as not initialized
    // instead of as a yes or no.
    if (answer.size() != 2 || !isDigit(answer[0]) || !isDigit(answer[1])) return GDPRConsentStatus::SDK_NOT_INITIALIZED;
    if (answer == "00" || answer == "01") return GDPRConsentStatus::SDK_NOT_INITIALIZED;
    if (answer == "10") return GDPRConsentStatus::NO_USER_CONSENT;
    // "11" ends here, for example: consent is what remains once the answers above are ruled out.
    return GDPRConsentStatus::HAS_USER_CONSENT;
}

}  // namespace TARVI
