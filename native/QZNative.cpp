#include "native/QZNative.h"

#include <charconv>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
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

bool ParseDecimal(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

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

bool AnyTypeHasMethod(const std::string& method) {
    for (const engine::TypeInfo* t : engine::TypeRegistry::All()) {
        for (const auto& m : t->methods) {
            if (m.name == method) return true;
        }
    }
    return false;
}

}  // namespace

QZNative* QZNative::Instance() {
    static std::unique_ptr<QZNative> instance(new QZNative_Android());
    return instance.get();
}

void QZNative::Start(const std::string& packageId) {
    engine::Debug::Log("QZNative.Start: " + packageId);
    s_started = true;
    if (!g_firstRunKeysUpdated) {
        g_firstRunKeysUpdated = true;
        if (engine::PlayerPrefs::GetInt("isFirstRunAfterInstall2", 1) == 1) {
            engine::PlayerPrefs::SetInt("isFirstRunAfterInstall2", 0);
        } else {
            engine::PlayerPrefs::SetInt("isFirstRunAfterInstall", 0);
        }
    }
    engine::PlayerPrefs::Save();
}

bool QZNative::IsFirstRunAfterInstall() { return engine::PlayerPrefs::GetInt("isFirstRunAfterInstall", 1) == 1; }

void QZNative::Broadcast(const std::string& message, const std::string& argument) {
    // Only methods a component type registered for messages can be reached by name.
    if (!AnyTypeHasMethod(message)) {
        engine::Debug::LogWarning("QZNative.Broadcast: \"" + message + "\" is not a message any object takes; ignored");
        return;
    }
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (engine::GameObject* go : engine::GameObject::AllObjects()) objects.emplace_back(go);
    for (auto& ref : objects) {
        engine::GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        std::vector<engine::Ref<engine::Component>> components;
        for (auto& c : go->components()) components.emplace_back(c.get());
        for (auto& cref : components) {
            engine::Component* c = cref.get();
            if (!c) continue;
            const engine::TypeInfo* type = c->GetTypeInfo();
            if (type && type->FindMethod(message)) c->CallMethod(message, argument);
        }
    }
}

void QZNative::Native_Callback(const std::string& message) {
    const auto fields = SplitKeepingEmpty(message, ACTION_MESSAGE_SEPARATOR.front());
    if (fields.size() != 3) return;
    int tag = 0;
    int action = 0;
    if (!ParseDecimal(fields[0], tag) || !ParseDecimal(fields[2], action)) {
        engine::Debug::LogError("QZNative.Native_Callback: tag or action is not a number: \"" + message + "\"");
        return;
    }
    const std::string& value = fields[1];
    if (action == 56) {
        const auto comma = value.find(',');
        if (comma == std::string::npos) return;
        Broadcast(value.substr(0, comma), value.substr(comma + 1));
        return;
    }
    if (HandleActionCallback(tag, value, action)) return;
    if (last_callback_delegate) {
        // A copy: the callback may make another call that replaces the kept one.
        ActionCallback callback = last_callback_delegate;
        callback(tag, value);
    }
}

void QZNative::SilenceVolume() { YHSound2D::SetListenerVolume(0.f); }

void QZNative::RestoreVolume() {
    if (!YHSound2D::Mute()) YHSound2D::SetListenerVolume(1.f);
}

void QZNative::OnPurchaseSucceeded(const std::string& productId, bool& handled) {
    // The id becomes a preference key: only products of the game's store may write one.
    if (!QZProductCatalogue::IsKnownProductId(productId)) {
        engine::Debug::LogWarning("QZNative: purchase of unknown product \"" + productId + "\" ignored");
        handled = true;
        return;
    }
    engine::PlayerPrefs::SetInt(productId, 1);
    engine::PlayerPrefs::Save();
    if (s_removeAdsByPurchaseAnything) {
        SetAdsRemoved(true);
        RemoveBanner();
    }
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
            s_rewardItemUnlockedMap[s_lastRewardedVideoKey] = true;
            if (OnRewardedVideoReward) OnRewardedVideoReward(s_lastRewardedVideoKey, tag);
            return true;
        case 54:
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
            return false;
    }
}

void QZNative::SetInAppPurchased(const std::string& productId, bool bought) {
    engine::PlayerPrefs::SetInt(productId, bought ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void QZNative::RemoveBanner() { CallAction_Void(35, ""); }

bool QZNative::IsRewardItemUnlocked(const std::string& key) {
    auto it = s_rewardItemUnlockedMap.find(key);
    return it != s_rewardItemUnlockedMap.end() && it->second;
}

void QZNative::SetRewardItemUnlocked(const std::string& key, bool unlocked) { s_rewardItemUnlockedMap[key] = unlocked; }

bool QZNative::IsAdsRemoved() { return engine::PlayerPrefs::GetInt("isRemovedAds", 0) == 1; }

void QZNative::SetAdsRemoved(bool removed) {
    engine::PlayerPrefs::SetInt("isRemovedAds", removed ? 1 : 0);
    engine::PlayerPrefs::Save();
}

std::string QZNative::CachedChannelName() {
    if (cachedChannelName_.empty()) cachedChannelName_ = GetChannelName();
    return cachedChannelName_;
}

}  // namespace TARVI
