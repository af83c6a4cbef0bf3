/*
 * Brings the game up from one awake hook and then reacts to focus changes, the back key and banner
 * requests. SuperOnAwake hands over to Initialize, which reaches InitRemoteAB directly or through
 * a delayed call by name. InitRemoteAB fixes the A/B version first and then runs InitData and
 * InitVH, so the tracking client starts with its version text already set. On the delayed path the
 * analytics, purchase and ad set-up has already run by then; on the direct path it follows.
 */
#include "services/startup/ApplicationScene.h"

#include <cstdio>

#include "base/SettingReader.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/TypeRegistry.h"
#include "gamedata/Common.h"
#include "gamedata/CommonHelper.h"
#include "gamedata/ConstantDefine.h"
#include "gamedata/PlayerData.h"
#include "gamedata/PreloadResourceData.h"
#include "gamedata/RemoteConfig.h"
#include "gamedata/ScenesApiManager.h"
#include "native/QZNative.h"
#include "native/sound/YHSound2D.h"
#include "platform/Platform.h"
#include "platform/PlatformSide.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CrossPromoView.h"
#include "services/analytics/AdjustEventHelper.h"
#include "services/analytics/FacebookEventHelper.h"
#include "services/analytics/GameAnalyticsHelper.h"
#include "services/consent/GdprInit.h"
#include "services/iap/IapManager.h"
#include "services/tracking/CopperHearthHelper.h"
#include "ui/UIManager.h"
#include "ui/views/LoadingView.h"

// Initialize passes the name "InitRemoteAB" to Invoke as text, so the name registered here has to
// stay equal to it or the delayed start no longer finds its method.
ENGINE_REGISTER_COMPONENT(ApplicationScene, YHApplication) {
    t.Method("InitRemoteAB", &ApplicationScene::InitRemoteAB).Method("OnBannerShow", &ApplicationScene::OnBannerShow);
}

using engine::Debug;

namespace {

// The platform's game-service sign-in; answers whether the local user is signed in.
constexpr const char* kSignInClass = "com.google.android.gms.games.PlayGames";

// Zero-padded, as in "2024/03/05 07:08:09": 19 characters and the terminator fit the 32 bytes, and
// snprintf would cut a longer text rather than overrun.
std::string LocalDateTimeText() {
    const engine::DateTime t = engine::WallClock::LocalNow();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buffer;
}

// Both ends count. 1094 is left out because it is the fallback of ChooseConfVersion, not a value
// to be chosen here.
bool InConfRange(int v) { return v >= 1090 && v <= 1093; }

}  // namespace

bool ApplicationScene::SuperOnAwake() {
    Debug::SetEnabled(false);
    // A second root object destroys itself in the base hook and starts nothing.
    if (!YHApplication::SuperOnAwake()) return false;
    Initialize();
    YHSound2D::isLoadFromResources = true;
    GdprInit::Create();
    UIManager::OpenWindow<LoadingView>(-1, engine::Args{});
    return true;
}

void ApplicationScene::Initialize() {
    auto* bridge = TARVI::QZNative::Instance();
    bridge->Start(kPackageId);

    auto settings = SettingReader::ScriptableObject();
    const auto language = engine::Application::systemLanguage();
    // Simplified Chinese is folded into the general Chinese value; other languages pass unchanged.
    // Without a settings object the step is skipped.
    if (settings) settings->Language = language == engine::SystemLanguage::ChineseSimplified ? engine::SystemLanguage::Chinese : language;

    bool signedIn = false;
    // With no platform side installed the answer stays false. It goes only into the log line
    // below, so start-up continues either way.
    if (platform::Platform::IsInstalled()) signedIn = platform::Platform::Side().CallStatic(kSignInClass, "authenticate", {}).AsBool();
    Debug::Log(std::string("*** Authenticate: success = ") + (signedIn ? "True" : "False"));

    if (RemoteConfig::IsInited()) {
        Debug::Log("Remote Config Inited. Go Ahead.");
        InitRemoteAB();
    } else {
        Debug::Log("Remote Config Not Inited. Delay Init.");
        // The rest of Initialize runs on during the wait. Readiness is not tested again
        // afterwards: InitRemoteAB then works with whatever values it can read.
        Invoke("InitRemoteAB", kRemoteConfigDelay);
    }

    ScenesApiManager::Init();
    const std::string none;
    AdjustEventHelper::Init(none, settings ? settings->AdjustGooglePlayToken : none);
    FacebookEventHelper::Init();
    // The configuration is handed over before GameAnalyticsHelper::Init; without settings it is
    // skipped, yet Init still runs.
    if (settings) {
        GameAnalyticsHelper::SetGameAnalyticsConfig(settings->GameAnalyticsIosGameKey, settings->GameAnalyticsIosSecretKey,
                                                    settings->GameAnalyticsAndroidGameKey, settings->GameAnalyticsAndroidSecretKey);
    }
    GameAnalyticsHelper::Init();
    IapManager::Init(IapManager::SDKType::Adjust);
    bridge->SetTarviNativeAndroidVersion(2);
    CrossPromoView::Init();
    AdsManager::Init();
}

// The current value wins, then the last one, then 1094. For example 1092 and 1090 give 1092, 0 and
// 1091 give 1091, and 0 and 0 give 1094. A current value of 1094 counts as out of range, so with a
// last value of 1091 the result is 1091.
int ApplicationScene::ChooseConfVersion(int confversion, int lastConfversion) {
    if (InConfRange(confversion)) return confversion;
    if (InConfRange(lastConfversion)) return lastConfversion;
    return 1094;
}

void ApplicationScene::InitRemoteAB() {
    const int confversion = RemoteConfig::GetRemoteConfigIntValue("confversion");
    const int lastConfversion = RemoteConfig::GetRemoteConfigIntValue("last_confversion");
    // Without a usable remote or packaged value the built-in timing stays: a cool-down
    // of 0 would show an interstitial after every level.
    if (auto timer = RemoteConfig::TryGetRemoteConfigIntValue("interstitial_timer")) {
        ConstantDefine::InterstitialCooldown = static_cast<float>(*timer);
    }
    if (auto level = RemoteConfig::TryGetRemoteConfigIntValue("min_level_interstitial")) {
        ConstantDefine::InterstitialStartLevel = *level;
    }
    const int version = ChooseConfVersion(confversion, lastConfversion);
    // Turns the version into PlayerData flags: 1091, 1092 and 1093 each switch on one, while 1090
    // and 1094 switch off all three.
    CommonHelper::SetABTestData(version);
    CopperHearthHelper::remotVer = std::to_string(version);
    InitData();
    InitVH();
}

void ApplicationScene::InitData() {
    PlayerData::Init();
    PreloadResourceData::InitData();
    // The clear count goes back to 0 at each start until the highest unlocked level exceeds
    // MaxLevelCount; an equal level still resets it. It reads PlayerData, so it has to follow
    // PlayerData::Init.
    if (PlayerData::MaxUnlockLevel() <= ConstantDefine::MaxLevelCount) PlayerData::SetLevelClearCount(0);
    CheckIap();
}

void ApplicationScene::InitVH() {
    auto settings = SettingReader::ScriptableObject();
    // Init comes before the trigger because TriggerAppStartEvent does nothing while the helper has
    // no Instance.
    CopperHearthHelper::Init(kAppId, settings ? settings->CopperHearthAppKey : std::string());
    CopperHearthHelper::TriggerAppStartEvent();
}

void ApplicationScene::CheckIap() { IapManager::RestoreIap(); }

void ApplicationScene::OnApplicationFocus(bool focus) {
    auto* bridge = TARVI::QZNative::Instance();
    // Clearing on both gain and loss of focus means that repeated losses replace the reminders
    // instead of piling them up, and a returning player has none pending.
    bridge->ClearAllLocalNotifications();
    if (!focus) {
        bridge->AddCommonLocalNotifications(Common::GetString("nextday"), Common::GetString("thirdday"), Common::GetString("fourthday"));
        Debug::Log("ApplicationScene--------进入后台 " + LocalDateTimeText());
    } else {
        Debug::Log("ApplicationScene--------进入前台 " + LocalDateTimeText());
    }
}

void ApplicationScene::LateUpdate() {
    // A frame in which the menu key is released as well is not taken as a back press.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && !engine::Input::GetKeyUp(engine::KeyCode::Menu)) {
        TARVI::QZNative::Instance()->CallAction_Void(16, "");
    }
}

void ApplicationScene::OnBannerShow() {
    if (!Common::IsAdsReallyVisible()) AdsManager::ShowBanner();
}
