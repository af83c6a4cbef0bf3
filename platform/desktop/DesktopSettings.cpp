#include "platform/desktop/DesktopSettings.h"

#include "platform/desktop/JsonFile.h"

namespace platform {

using jsonfile::ReadMember;

DesktopSettings DesktopSettings::Load(const std::filesystem::path& file) {
    DesktopSettings s;
    const engine::Json j = jsonfile::Read(file);
    if (!j.is_object()) return s;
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
    ReadMember(j, "reviewOffer", s.reviewOffer);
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
    j["reviewOffer"] = reviewOffer;
    return jsonfile::Write(file, j);
}

}  // namespace platform
