#pragma once
// The app-wide settings record, packaged as the JSON data asset "SettingAsset" (or
// "SubGameSettingAsset" for a sub-game) and reached only through SettingReader, which lays
// the streaming asset "settingasset.json" over it on each access. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "base/CommandPosEnum.h"
#include "engine/app/Application.h"
#include "engine/storage/Resources.h"

enum class DeployTargetEnum : int { Oppo = 0, WebHtml = 1, Vivo = 2, Tarvi = 3 };

// The settings of one deploy channel (a store or web channel).
struct H5ChannelAds {
    std::string channelNameRemark;
    DeployTargetEnum channelType = DeployTargetEnum::Oppo;
    std::string appID;
    std::string appSecret;  // supplied per build; the packaged file holds none
    std::vector<std::string> ads;
    bool IsKeepDataEngineWebFile = false;
    bool IsKeepCodeEngineWebFile = false;
};

struct keyValuePair {
    std::string key;
    std::string value;
};

class SettingAsset : public engine::Asset {
public:
    enum class WebResLoadFrom : int { LocalStreamingAssets = 0, LocalServer = 1, CDNServer = 2 };

    // Hosts PingUrl probes; fixed texts of the build, not derived from the address fields.
    static inline std::string LocalServerHost = "192.168.1.100";
    static inline std::string CdnHost = "cdn.ploomgames.com";

    engine::SystemLanguage Language = engine::SystemLanguage::English;  // text and "Audio/<language>/"
    bool isSingleGameApp = false;
    bool isLoadFromAssetBundle = false;
    std::string GameName = "GameTemplate";
    std::string MainAppName = "plumcart";
    bool isUseProductionServerInDebug = false;
    std::vector<std::string> nativeInstallGame;
    bool IsNeedHotFix = true;  // bundles from the writable hot-fix folder
    bool IsRealtimeHotFix = false;
    bool IsStaging = true;
    bool IsEducationalApp = false;
    bool IsUsingServer = false;
    bool IsClearCache = false;
    std::vector<keyValuePair> PromoteGames;
    bool IsLogEnabled = false;
    std::vector<CommandPosEnum> CommandPostions;
    bool IsParentControlEnable = false;
    bool isChineseStoreEnable = false;
    bool showHealthNotice = false;
    bool showTarviGameCode = false;
    std::string code1 = "新广出审【0000】9999号";
    std::string code2 = "ISBN 999-9-999-9999-9";
    std::string code3 = "游戏著作权人:Ploom Games";
    std::string code4 = "出版服务单位:Ploom Publishing";
    std::string code5 = "川网文〔999〕999-999号";
    std::string code6 = "文网游备字〔999〕Ｍ-CSG 999号";
    WebResLoadFrom ResLoadFrom = WebResLoadFrom::LocalServer;
    std::string LocalBaseUrl = "http://192.168.1.100";
    std::string CDNBaseUrl = "https://cdn.ploomgames.com";
    std::string RootFolder;
    std::string BuildTime;
    DeployTargetEnum DeployTarget = DeployTargetEnum::Oppo;
    std::vector<H5ChannelAds> channels;
    // China edition's cash-out service: base address (HTTPS, no trailing "/") and the key
    // that signs every request (10 letters and digits; never sent or logged).
    std::string FissionBaseUrl;
    std::string FissionSignKey;
    // Partner tracking service: base address (ends in "/") and the app key that signs
    // every request (16 lower-case hex digits; never sent or logged).
    std::string CopperHearthBaseUrl;
    std::string CopperHearthAppKey;
    // Analytics SDK keys: the Adjust Google Play app token (12 lower-case letters and
    // digits), the GameAnalytics game keys (32 hex digits) and secret keys (40).
    std::string AdjustGooglePlayToken;
    std::string GameAnalyticsIosGameKey;
    std::string GameAnalyticsIosSecretKey;
    std::string GameAnalyticsAndroidGameKey;
    std::string GameAnalyticsAndroidSecretKey;
    // The Adjust event token of the purchase event (6 lower-case letters and digits).
    std::string AdjustPurchaseEventToken;
    // The maker's log service address (no trailing "/"), for crash logs.
    std::string ExceptionLogUrl;

    // The first channel record of DeployTarget; nullopt (and an error line) when none.
    std::optional<H5ChannelAds> GetCurrent() const;
    std::string GetBaseUrl() const;
    std::string PingUrl() const;
    // The six regulatory lines as two lines of text.
    std::string GetCopyRightString() const;
};
