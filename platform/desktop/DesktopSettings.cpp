#include "platform/desktop/DesktopSettings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace platform {

namespace {
template <class T>
void ReadMember(const engine::Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const std::exception&) {
        engine::Debug::LogWarning(std::string("platform: setting \"") + name + "\" has the wrong type; default kept");
    }
}
}  // namespace

DesktopSettings DesktopSettings::Load(const std::filesystem::path& file) {
    DesktopSettings s;
    std::ifstream in(file, std::ios::binary);
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    engine::Json j = engine::Json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Debug::LogWarning("platform: unreadable settings file " + file.string() + "; defaults used");
        return s;
    }
    ReadMember(j, "channel", s.channel);
    ReadMember(j, "consent", s.consent);
    ReadMember(j, "showConsentDialog", s.showConsentDialog);
    ReadMember(j, "mediationReadySeconds", s.mediationReadySeconds);
    ReadMember(j, "adLoadSeconds", s.adLoadSeconds);
    ReadMember(j, "interstitialSeconds", s.interstitialSeconds);
    ReadMember(j, "rewardedSeconds", s.rewardedSeconds);
    ReadMember(j, "rewardGranted", s.rewardGranted);
    ReadMember(j, "bannerWidth", s.bannerWidth);
    ReadMember(j, "bannerHeight", s.bannerHeight);
    ReadMember(j, "quitOnBack", s.quitOnBack);
    ReadMember(j, "deviceId", s.deviceId);
    return s;
}

bool DesktopSettings::Save(const std::filesystem::path& file) const {
    engine::Json j;
    j["channel"] = channel;
    j["consent"] = consent;
    j["showConsentDialog"] = showConsentDialog;
    j["mediationReadySeconds"] = mediationReadySeconds;
    j["adLoadSeconds"] = adLoadSeconds;
    j["interstitialSeconds"] = interstitialSeconds;
    j["rewardedSeconds"] = rewardedSeconds;
    j["rewardGranted"] = rewardGranted;
    j["bannerWidth"] = bannerWidth;
    j["bannerHeight"] = bannerHeight;
    j["quitOnBack"] = quitOnBack;
    j["deviceId"] = deviceId;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << j.dump(2) << '\n';
        if (!out) return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        engine::Debug::LogWarning("platform: cannot write " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
