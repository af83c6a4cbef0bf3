#pragma once
// The desktop stand-in for the China edition's component: the real-name check, the account
// write-off and the WeChat login, answered on the next frame as the phone's component
// would. How each ends is set in "platform_zant.json" in the data folder (written with
// the defaults when missing):
//   allowIdAuth, allowWriteOff  the component's two switches
//   idAuth       "passed": a check passes when the name is not empty and the id number has
//                17 digits and a digit or "X"; "failed": every check fails; "silent": no
//                answer
//   weChatLogin  "answered": the login answers an app id and a fresh code; "cancelled": an
//                answer without a code; "silent": no answer
// The player's name and id number are never logged or kept. Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/CallbackScheduler.h"
#include "platform/Value.h"

namespace platform {

class DesktopPlatform;

struct DesktopZantSettings {
    static constexpr const char* kFileName = "platform_zant.json";
    bool allowIdAuth = true;
    bool allowWriteOff = true;
    std::string idAuth = "passed";
    std::string weChatLogin = "answered";
    std::string weChatAppId = "wxd0e5c1a7b3f94e26";

    static DesktopZantSettings Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

class DesktopZant {
public:
    // Registers the component's class on the platform.
    static std::shared_ptr<DesktopZant> Attach(DesktopPlatform& platform, const std::filesystem::path& dataDir);

    explicit DesktopZant(const std::filesystem::path& dataDir);
    DesktopZantSettings& settings() { return settings_; }

    Value Call(const std::string& method, const Args& args);
    // Whether the desktop check would accept this identity, given as doIdAuth's JSON text.
    static bool IsWellFormedIdentity(const std::string& json);

private:
    void AnswerIdAuth(bool passed);

    DesktopZantSettings settings_;
    CallbackScheduler scheduler_;
    int nextCode_ = 1;
};

}  // namespace platform
