/*
 * Registers the settings records by field name and derives a few values from a filled
 * SettingAsset. DeployTarget selects the channel record and ResLoadFrom selects both the resource
 * base address and the host to ping, so these two fields steer the methods. The methods are const
 * and compute their answer anew on each call, so they follow whatever values the record holds at
 * that moment.
 */
#include "base/SettingAsset.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

// The element type of SettingAsset::channels. Each string is the name the field goes by in the
// data, so renaming a member is harmless to stored data only while its string stays the same.
ENGINE_REGISTER_RECORD(H5ChannelAds) {
    t.Field("channelNameRemark", &H5ChannelAds::channelNameRemark)
        .Field("channelType", &H5ChannelAds::channelType)
        .Field("appID", &H5ChannelAds::appID)
        .Field("appSecret", &H5ChannelAds::appSecret)
        .Field("ads", &H5ChannelAds::ads)
        .Field("IsKeepDataEngineWebFile", &H5ChannelAds::IsKeepDataEngineWebFile)
        .Field("IsKeepCodeEngineWebFile", &H5ChannelAds::IsKeepCodeEngineWebFile);
}

// The element type of SettingAsset::PromoteGames.
ENGINE_REGISTER_RECORD(keyValuePair) { t.Field("key", &keyValuePair::key).Field("value", &keyValuePair::value); }

// A new setting needs an entry here as well as a member, or the registry does not know it. The
// strings must match the data exactly, including the spelling "CommandPostions". The static hosts
// LocalServerHost and CdnHost have no entry, so the data cannot set them through this table.
ENGINE_REGISTER_RECORD(SettingAsset) {
    t.Field("Language", &SettingAsset::Language)
        .Field("isSingleGameApp", &SettingAsset::isSingleGameApp)
        .Field("isLoadFromAssetBundle", &SettingAsset::isLoadFromAssetBundle)
        .Field("GameName", &SettingAsset::GameName)
        .Field("MainAppName", &SettingAsset::MainAppName)
        .Field("isUseProductionServerInDebug", &SettingAsset::isUseProductionServerInDebug)
        .Field("nativeInstallGame", &SettingAsset::nativeInstallGame)
        .Field("IsNeedHotFix", &SettingAsset::IsNeedHotFix)
        .Field("IsRealtimeHotFix", &SettingAsset::IsRealtimeHotFix)
        .Field("IsStaging", &SettingAsset::IsStaging)
        .Field("IsEducationalApp", &SettingAsset::IsEducationalApp)
        .Field("IsUsingServer", &SettingAsset::IsUsingServer)
        .Field("IsClearCache", &SettingAsset::IsClearCache)
        .Field("PromoteGames", &SettingAsset::PromoteGames)
        .Field("IsLogEnabled", &SettingAsset::IsLogEnabled)
        .Field("CommandPostions", &SettingAsset::CommandPostions)
        .Field("IsParentControlEnable", &SettingAsset::IsParentControlEnable)
        .Field("isChineseStoreEnable", &SettingAsset::isChineseStoreEnable)
        .Field("showHealthNotice", &SettingAsset::showHealthNotice)
        .Field("showTarviGameCode", &SettingAsset::showTarviGameCode)
        .Field("code1", &SettingAsset::code1)
        .Field("code2", &SettingAsset::code2)
        .Field("code3", &SettingAsset::code3)
        .Field("code4", &SettingAsset::code4)
        .Field("code5", &SettingAsset::code5)
        .Field("code6", &SettingAsset::code6)
        .Field("ResLoadFrom", &SettingAsset::ResLoadFrom)
        .Field("LocalBaseUrl", &SettingAsset::LocalBaseUrl)
        .Field("CDNBaseUrl", &SettingAsset::CDNBaseUrl)
        .Field("RootFolder", &SettingAsset::RootFolder)
        .Field("BuildTime", &SettingAsset::BuildTime)
        .Field("DeployTarget", &SettingAsset::DeployTarget)
        .Field("channels", &SettingAsset::channels)
        .Field("FissionBaseUrl", &SettingAsset::FissionBaseUrl)
        .Field("FissionSignKey", &SettingAsset::FissionSignKey)
        .Field("CopperHearthBaseUrl", &SettingAsset::CopperHearthBaseUrl)
        .Field("CopperHearthAppKey", &SettingAsset::CopperHearthAppKey)
        .Field("AdjustGooglePlayToken", &SettingAsset::AdjustGooglePlayToken)
        .Field("GameAnalyticsIosGameKey", &SettingAsset::GameAnalyticsIosGameKey)
        .Field("GameAnalyticsIosSecretKey", &SettingAsset::GameAnalyticsIosSecretKey)
        .Field("GameAnalyticsAndroidGameKey", &SettingAsset::GameAnalyticsAndroidGameKey)
        .Field("GameAnalyticsAndroidSecretKey", &SettingAsset::GameAnalyticsAndroidSecretKey)
        .Field("AdjustPurchaseEventToken", &SettingAsset::AdjustPurchaseEventToken)
        .Field("ExceptionLogUrl", &SettingAsset::ExceptionLogUrl);
}

std::optional<H5ChannelAds> SettingAsset::GetCurrent() const {
    for (const auto& channel : channels) {
        // Order in the list decides between duplicates: with two records for Vivo the first one
        // wins. The caller gets a copy, so changing it does not alter the settings.
        if (channel.channelType == DeployTarget) return channel;
    }
    engine::Debug::LogError("No channel info set for current deploy target");
    return std::nullopt;
}

// The result ends in "/", so a relative path can be appended directly. The slashes between the
// parts are added here, so the stored base addresses should carry none at the end. With RootFolder
// "web" and BuildTime "42" the CDN case gives CDNBaseUrl followed by "/web/42/".
std::string SettingAsset::GetBaseUrl() const {
    switch (ResLoadFrom) {
        case WebResLoadFrom::LocalStreamingAssets:
            return "file:///" + engine::Application::dataPath().string() + "/";
        case WebResLoadFrom::CDNServer:
            return CDNBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
        // Takes LocalServer and also any number outside the enumeration, which loaded data could
        // hold.
        default:
            return LocalBaseUrl + "/" + RootFolder + "/" + BuildTime + "/";
    }
}

// Gives a bare host without scheme or path. Local assets answer with the loopback host, and a
// value outside the enumeration gives an empty string, unlike GetBaseUrl, which falls back to the
// local server.
std::string SettingAsset::PingUrl() const {
    switch (ResLoadFrom) {
        case WebResLoadFrom::LocalStreamingAssets: return "127.0.0.1";
        case WebResLoadFrom::LocalServer: return LocalServerHost;
        case WebResLoadFrom::CDNServer: return CdnHost;
        default: return "";
    }
}

std::string SettingAsset::GetCopyRightString() const {
    // The numbering of the fields is not their display order: the first line is 6, 3, 2 and the
    // second 1, 4, 5. An empty field still leaves its separating space.
    return code6 + " " + code3 + " " + code2 + "\n" + code1 + " " + code4 + " " + code5;
}
