/*
 * Answers the component's calls by method name. The two switches are returned directly, while the
 * identity check, the write-off and the login return an empty Value and send their result through
 * scheduler_. The settings are read once at construction, and login codes count up from 1 for each
 * new object.
 */
#include "platform/desktop/DesktopZant.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "platform/ZantProtocol.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/JsonFile.h"

namespace platform {

DesktopZantSettings DesktopZantSettings::Load(const std::filesystem::path& file) {
    DesktopZantSettings s;
    const engine::Json j = jsonfile::Read(file);
    if (!j.is_object()) return s;
    jsonfile::ReadMember(j, "allowIdAuth", s.allowIdAuth);
    jsonfile::ReadMember(j, "allowWriteOff", s.allowWriteOff);
    jsonfile::ReadMember(j, "idAuth", s.idAuth);
    jsonfile::ReadMember(j, "weChatLogin", s.weChatLogin);
    jsonfile::ReadMember(j, "weChatAppId", s.weChatAppId);
    return s;
}

bool DesktopZantSettings::Save(const std::filesystem::path& file) const {
    engine::Json j{{"allowIdAuth", allowIdAuth},
                   {"allowWriteOff", allowWriteOff},
                   {"idAuth", idAuth},
                   {"weChatLogin", weChatLogin},
                   {"weChatAppId", weChatAppId}};
    return jsonfile::Write(file, j);
}

std::shared_ptr<DesktopZant> DesktopZant::Attach(DesktopPlatform& platform, const std::filesystem::path& dataDir) {
    auto zant = std::make_shared<DesktopZant>(dataDir);
    // The registration holds no ownership, so the caller must keep the returned pointer. After it
    // is gone, calls to the class return an empty Value.
    std::weak_ptr<DesktopZant> weak = zant;
    platform.RegisterClass(ZantProtocol::kClassName, [weak](const std::string& method, const Args& args) {
        auto z = weak.lock();
        return z ? z->Call(method, args) : Value();
    });
    return zant;
}

DesktopZant::DesktopZant(const std::filesystem::path& dataDir) {
    const auto file = dataDir / DesktopZantSettings::kFileName;
    settings_ = DesktopZantSettings::Load(file);
    // Writes the defaults only when there is no file; an unreadable one is left for the user to
    // correct.
    if (!std::filesystem::exists(file)) settings_.Save(file);
}

bool DesktopZant::IsWellFormedIdentity(const std::string& json) {
    // Parsing without exceptions turns bad text into a discarded value, which is not an object and
    // so fails the next test.
    const engine::Json j = engine::Json::parse(json, nullptr, false);
    if (!j.is_object()) return false;
    auto name = j.find("name");
    auto id = j.find("idNum");
    if (name == j.end() || id == j.end() || !name->is_string() || !id->is_string()) return false;
    const std::string number = id->get<std::string>();
    // The length test must come before the indexing below, which reads up to number[17].
    if (name->get<std::string>().empty() || number.size() != 18) return false;
    for (std::size_t i = 0; i < 17; ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
    }
    const char last = number[17];
    // Only the form is tested: 17 digits followed by "X" pass whatever the digits are, as no check
    // digit is worked out.
    return (last >= '0' && last <= '9') || last == 'X' || last == 'x';
}

void DesktopZant::AnswerIdAuth(bool passed) {
    if (settings_.idAuth == "silent") return;
    // Both the input and the setting must agree; any setting other than "passed" or "silent" fails
    // the check.
    const bool ok = passed && settings_.idAuth == "passed";
    engine::Debug::Log(std::string("platform: real-name check ") + (ok ? "passed" : "failed"));
    scheduler_.AfterFrames(0, ZantProtocol::kAntiAddictObject, ok ? ZantProtocol::kIdAuthSuccess : ZantProtocol::kIdAuthFailed, "");
}

Value DesktopZant::Call(const std::string& method, const Args& args) {
    if (method == ZantProtocol::kIsAllowIdAuth) return Value(settings_.allowIdAuth);
    if (method == ZantProtocol::kIsAllowWriteOff) return Value(settings_.allowWriteOff);
    if (method == ZantProtocol::kDoIdAuth) {
        // A call without arguments counts as a failed check and is still answered, so the game is
        // not left waiting unless the setting is "silent".
        AnswerIdAuth(!args.empty() && IsWellFormedIdentity(args[0].AsString()));
        return {};
    }
    if (method == ZantProtocol::kMedDoIdAuth) {
        // The component's own window, filled in by the player: only the setting decides.
        AnswerIdAuth(true);
        return {};
    }
    if (method == ZantProtocol::kClearData) {
        engine::Debug::Log("platform: account written off");
        scheduler_.AfterFrames(0, ZantProtocol::kAntiAddictObject, ZantProtocol::kClearDataFinish, "");
        return {};
    }
    if (method == ZantProtocol::kDoWeChatLogin) {
        if (settings_.weChatLogin == "silent") return {};
        engine::Json answer{{"appid", settings_.weChatAppId}};
        // Only "answered" adds a code, "desktop-wechat-1" first and then "desktop-wechat-2". Any
        // other text except "silent" gives the answer without a code, which stands for a cancelled
        // login.
        if (settings_.weChatLogin == "answered") answer["code"] = "desktop-wechat-" + std::to_string(nextCode_++);
        scheduler_.AfterFrames(0, ZantProtocol::kFissionObject, ZantProtocol::kWeChatAuthCallback, answer.dump());
        return {};
    }
    engine::Debug::LogWarning(std::string("platform: ") + ZantProtocol::kClassName + " has no method " + method);
    return {};
}

}  // namespace platform
