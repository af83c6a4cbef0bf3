#pragma once
// The game's rules for turning a key into text or sound: localized strings by the
// settings' language (English when the language's column is empty), sound-table effects
// gated by the effects switch with mutual exclusion, background music gated by the music
// switch, the store-channel tests and the once-per-install native prompts. Main thread.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"

class SoundTemplate;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Common {
public:
    enum class AdsPosition { Top = 0, Bottom = 1 };

    static inline const std::string RATE_MESSAGE = "If you like this game please rate it to keep free updates coming. Thanks!";
    static inline const std::string RATE_TITLE = "";
    static inline const std::string RATE_URL = "https://play.google.com/store/apps/details?id=com.ploom.marrowvale";
    static inline const std::string DESCRIPTION_NAME = "Marrow Vale";
    static inline const std::string SAVETO_ALBUM_FOLDER = "Marrow Vale";
    static inline const std::string PACKAGE_NAME = "com.ploom.marrowvale";
    static inline const std::string THIS_APP_STORE_URL = "market://details?id=com.ploom.marrowvale";
    static inline const std::string THIS_APP_STORE_URL_LONG = "https://play.google.com/store/apps/details?id=com.ploom.marrowvale";
    static inline const std::string EMAIL_FEEDBACK = "support@ploomgames.com?subject=Marrow Vale Feedback";
    static inline const std::string EMAIL_SHARE =
        "Come and play Marrow Vale with me! https://play.google.com/store/apps/details?id=com.ploom.marrowvale";
    static inline const std::string URL_LIKE_US = "";
    static inline const std::string FACEBOOK_APPID = "";
    static inline const std::string FACEBOOK_SHARE = "";
    static inline const std::string THIS_APP_ID = "";
    static inline const std::string URL_MOREGAME_DEF = "";
    static inline const bool RATE_NEW_VERSION_RATE_AGAIN = false;

    static inline const std::string FIRST_RATE_SHOW = "first_rate_show";
    static inline const std::string REGISTER_NOTIFICATION = "register_notification";

    // Sound-table key -> effect id of the last play under it (one-shots excluded).
    static inline std::map<std::string, int> s_soundIds;
    static inline const std::string s_default_audio_path = "Audio/";
    // "Audio/<language>/", fixed at the first clip load.
    static inline std::optional<std::string> s_localization_audio_path;
    static inline AdsPosition s_lastAdPos = AdsPosition::Bottom;

    // The text of the string-table row in the settings' language; "" without a row.
    static std::string GetString(const std::string& key);

    // The effect id, or -1 (effects off, no row, empty variant, refused, no clip, muted).
    static int PlaySoundEffect(const std::string& soundKey);
    // row may be null: it is then looked up by the key.
    static int PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume, bool oneShot,
                               const SoundTemplate* row);
    static void PlaySoundEffectOneShot(const std::string& soundKey);
    static void StopSoundEffect(const std::string& soundKey);
    static void StopSoundEffect(int id);
    static bool IsPlaySoundEffect(const std::string& soundKey);
    static bool IsPlaySoundEffect(int id);
    static void PauseEffect(const std::string& soundKey);
    static void PauseEffect(int id);
    static void ResumeEffect(const std::string& soundKey);
    static void ResumeEffect(int id);

    // Background music from a sound-table row, unless the music switch is off.
    static void PlayBackground(const std::string& key);

    // The channel is "TELECOM" or "AUDIT" (asked anew on each call).
    static bool IsAuditPackage();
    // True unless the channel is "APP_STORE", "GOOGLE_PLAY" or "HUAWEI".
    static bool IsIapDisabled();

    // Instantiates the template under parent and fills every text whose object name begins
    // with "@" with GetString of that name; null when the template is missing.
    static engine::GameObject* InstantiateDump(const std::string& path, engine::Transform* parent);

    // Once per install each; true when the prompt was asked for now.
    static bool ShowFirstTimeRate();
    static bool RegisterNotification();

    static void Reset(const std::string& language);

    // --- ads (defined with the ads facade) ---
    // True on the channels "TELECOM" and "AUDIT", else the bridge's stored flag.
    static bool IsAdsRemoved();
    static void ShowBanner(AdsPosition adPos);
    // Unless ads are removed, and while the interstitial is still ready.
    static void ShowInterstitial();
    static bool IsAdsReallyVisible();
    static AdsPosition GetAdsLastPos() { return s_lastAdPos; }
    // Pixels; (0, 0) when ads are removed.
    static engine::Vector2 GetAdsRealSize();
    // The ad mediation SDK reports itself ready (action 7050 answers "1").
    static bool IsMaxSDKInitialized();

private:
    static const std::string& LocalizationAudioPath();
};
