#pragma once
// The wire of the China edition's component on the platform side: static methods on one
// class for the real-name (anti-addiction) check and the WeChat login, and its answers as
// messages to the game's two China-edition objects.
namespace platform {

struct ZantProtocol {
    static constexpr const char* kClassName = "com.tarvi.zant.ZantHelper";
    // -> bool: the real-name check may be asked for / an account may be written off.
    static constexpr const char* kIsAllowIdAuth = "isAllowIdAuth";
    static constexpr const char* kIsAllowWriteOff = "isAllowWriteOff";
    // (JSON text {"name": ..., "idNum": ...}): answers IdAuthSuccess or IdAuthFailed.
    static constexpr const char* kDoIdAuth = "doIdAuth";
    // Opens the component's own real-name window; answers as doIdAuth does.
    static constexpr const char* kMedDoIdAuth = "medDoIdAuth";
    // Writes the account off; answers ClearDataFinish.
    static constexpr const char* kClearData = "clearData";
    // Starts a WeChat login; answers WeChatAuthCallback with JSON {"appid": ..., "code": ...}.
    static constexpr const char* kDoWeChatLogin = "doWeChatLogin";

    static constexpr const char* kAntiAddictObject = "AntiAddictSystem";
    static constexpr const char* kIdAuthSuccess = "IdAuthSuccess";
    static constexpr const char* kIdAuthFailed = "IdAuthFailed";
    static constexpr const char* kClearDataFinish = "ClearDataFinish";
    static constexpr const char* kPlayRestricted = "PlayRestricted";
    static constexpr const char* kJuvenilesAntiAddictNotify = "JuvenilesAntiAddictNotify";

    static constexpr const char* kFissionObject = "FissionSystem";
    static constexpr const char* kWeChatAuthCallback = "WeChatAuthCallback";
};

}  // namespace platform
