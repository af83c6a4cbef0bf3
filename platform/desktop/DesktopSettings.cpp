/*
 * Loads and saves the settings through one shared list of names and members, so both directions
 * use the same keys. Load starts from the defaults and overwrites them from the file; Save writes
 * the full list.
 */
#include "platform/desktop/DesktopSettings.h"

#include "platform/desktop/JsonFile.h"

namespace platform {

namespace {

// Every member with its name in the file, for reading and writing alike.
template <class Settings, class Fn>
void EachMember(Settings& s, Fn&& fn) {
    // These names are the keys in players' files, so renaming one orphans its stored value. A
    // member left out of this list is neither loaded nor saved.
    fn("channel", s.channel);
    fn("consent", s.consent);
    fn("showConsentDialog", s.showConsentDialog);
    fn("mediationReadySeconds", s.mediationReadySeconds);
    fn("adLoadSeconds", s.adLoadSeconds);
    fn("interstitialSeconds", s.interstitialSeconds);
    fn("rewardedSeconds", s.rewardedSeconds);
    fn("rewardGranted", s.rewardGranted);
    fn("bannerWidth", s.bannerWidth);
    fn("bannerHeight", s.bannerHeight);
    fn("quitOnBack", s.quitOnBack);
    fn("deviceId", s.deviceId);
    fn("analyticsReadySeconds", s.analyticsReadySeconds);
    fn("reviewOffer", s.reviewOffer);
}

}  // namespace

DesktopSettings DesktopSettings::Load(const std::filesystem::path& file) {
    DesktopSettings s;
    const engine::Json j = jsonfile::Read(file);
    if (!j.is_object()) return s;
    EachMember(s, [&j](const char* name, auto& member) { jsonfile::ReadMember(j, name, member); });
    return s;
}

bool DesktopSettings::Save(const std::filesystem::path& file) const {
    // Starts empty rather than from the old file, so keys not in the list are lost on saving.
    engine::Json j;
    EachMember(*this, [&j](const char* name, const auto& member) { j[name] = member; });
    return jsonfile::Write(file, j);
}

}  // namespace platform
