/*
 * Resolves string and sound keys through table rows and hands the resulting clips to YHSound2D. An
 * effect passes the effects switch, its table row, a random choice of variant, two exclusion lists
 * and the clip lookup before it starts. Its id is then kept in s_soundIds, which the stop, pause,
 * resume and is-playing calls by key read. GetString reads the language setting on each call,
 * while the folder for localized audio is settled once. The native prompts are guarded by flags in
 * PlayerPrefs.
 */
#include "gamedata/Common.h"

#include <algorithm>
#include <cctype>

#include "base/SettingReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "gamedata/Voice.h"
#include "gamedata/tables/SoundTemplate.h"
#include "gamedata/tables/StringsTemplate.h"
#include "native/QZNative.h"
#include "native/sound/YHSound2D.h"

namespace {

engine::SystemLanguage SettingsLanguage() {
    auto settings = SettingReader::ScriptableObject();
    return settings ? settings->Language : engine::SystemLanguage::English;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// parts must not be empty. The result refers into the caller's vector, so a caller that passes a
// temporary has to copy the string within the same statement, as both callers here do.
const std::string& Pick(const std::vector<std::string>& parts) {
    return parts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(parts.size())))];
}

}  // namespace

std::string Common::GetString(const std::string& key) {
    const StringsTemplate* row = StringsTemplate::Tem(key);
    if (!row) return "";
    const std::string language = Lower(engine::SystemLanguageName(SettingsLanguage()));
    // English is the starting choice, so a language without a branch below gets text_en. The
    // comparison uses lower case: "Japanese" becomes "japanese" and selects text_jp.
    const std::string* text = &row->text_en;
    if (language == "chinese") text = &row->text_zh;
    else if (language == "chinesetraditional") text = &row->text_cht;
    else if (language == "japanese") text = &row->text_jp;
    else if (language == "korean") text = &row->text_kr;
    else if (language == "french") text = &row->text_fr;
    else if (language == "german") text = &row->text_de;
    else if (language == "russian") text = &row->text_ru;
    else if (language == "vietnamese") text = &row->text_vi;
    else if (language == "italian") text = &row->text_it;
    else if (language == "portuguese") text = &row->text_br;
    return text->empty() ? row->text_en : *text;
}

const std::string& Common::LocalizationAudioPath() {
    if (!s_localization_audio_path)
        s_localization_audio_path = s_default_audio_path + engine::SystemLanguageName(SettingsLanguage()) + "/";
    return *s_localization_audio_path;
}

int Common::PlaySoundEffect(const std::string& soundKey) {
    if (!Voice::GetVoice()) return -1;
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
        return -1;
    }
    // Passing the row along spares the full overload a second lookup.
    return PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, false, row);
}

void Common::PlaySoundEffectOneShot(const std::string& soundKey) {
    if (!Voice::GetVoice()) return;
    const SoundTemplate* row = SoundTemplate::Tem(soundKey);
    if (!row) {
        engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
        return;
    }
    PlaySoundEffect(soundKey, row->Delay, row->IsLoop, row->Volume, true, row);
}

// The row supplies the variants and the exclusion lists even when the caller chooses its own
// delay, loop and volume. Those three arguments are used as given and are not compared with the
// row's values.
int Common::PlaySoundEffect(const std::string& soundKey, float delay, bool isLoop, float volume, bool oneShot,
                            const SoundTemplate* row) {
    if (!Voice::GetVoice()) return -1;
    if (!row) row = SoundTemplate::Tem(soundKey);
    if (!row) {
        engine::Debug::LogWarning("not found SoundEffect key:" + soundKey);
        return -1;
    }

    // Name may list variants separated by colons: with "hit1:hit2:hit3" one of the three is drawn
    // for this play. Both clip paths below use the same draw.
    const std::string name = Pick(YHSound2D::Split(row->Name, ':'));
    if (name.empty()) {
        engine::Debug::LogWarning("没有指定的音效资源-播放失败:" + soundKey);
        return -1;
    }

    // One sound from this list still playing is enough to refuse the new one. The test goes by the
    // last id recorded under each key, so one-shots do not block anything.
    if (!row->MutexSoundID.empty()) {
        for (const std::string& other : YHSound2D::Split(row->MutexSoundID, ',')) {
            if (IsPlaySoundEffect(other)) {
                engine::Debug::Log("播放声音失败[被互斥掉了!]: " + soundKey);
                return -1;
            }
        }
    }
    // This comes after the refusal test, so a sound that is refused there leaves the sounds in
    // this list running.
    if (!row->MutexAndStopSoundID.empty()) {
        for (const std::string& other : YHSound2D::Split(row->MutexAndStopSoundID, ',')) StopSoundEffect(other);
    }

    const std::string localized = LocalizationAudioPath() + name;
    const std::string plain = s_default_audio_path + name;
    // The localized clip wins and the shared one is the fallback: for the variant "hit" and a
    // language folder named "French", "Audio/French/hit" is tried before "Audio/hit".
    auto clip = engine::Resources::Load<engine::AudioClip>(localized);
    if (!clip) clip = engine::Resources::Load<engine::AudioClip>(plain);
    if (!clip) {
        engine::Debug::LogWarning("未找到  Audio Clip :" + localized + " 和 " + plain);
        return -1;
    }

    SoundBaseInfo info;
    info.Key = name;
    info.Name = name;
    info.Volume = volume;
    // A one-shot ignores delay and isLoop and records no id, so the calls by key cannot reach it.
    // Here -1 means that there is no id to hold, not that the play failed.
    if (oneShot) {
        YHSound2D::PlayEffectOneShot(clip, &info);
        return -1;
    }
    info.Delay = delay;
    info.IsLoop = isLoop;
    const int id = YHSound2D::PlayEffect(clip, &info);
    if (id == -1) return -1;
    // Stored under the table key, not the variant's name. Playing the same key again replaces the
    // id, after which calls by key reach only the newest play.
    s_soundIds[soundKey] = id;
    return id;
}

// The entry stays in the map after a stop, so having an id does not mean that the sound is
// playing; IsPlaySoundEffect therefore also asks YHSound2D.
void Common::StopSoundEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) StopSoundEffect(it->second);
}

void Common::StopSoundEffect(int id) { YHSound2D::StopEffect(id, true); }

bool Common::IsPlaySoundEffect(const std::string& soundKey) {
    auto it = s_soundIds.find(soundKey);
    return it != s_soundIds.end() && IsPlaySoundEffect(it->second);
}

bool Common::IsPlaySoundEffect(int id) { return YHSound2D::IsPlaying(id); }

void Common::PauseEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) PauseEffect(it->second);
}

void Common::PauseEffect(int id) { YHSound2D::PauseEffect(id); }

void Common::ResumeEffect(const std::string& soundKey) {
    if (auto it = s_soundIds.find(soundKey); it != s_soundIds.end()) ResumeEffect(it->second);
}

void Common::ResumeEffect(int id) { YHSound2D::ResumeEffect(id); }

void Common::PlayBackground(const std::string& key) {
    if (!Voice::GetMusic()) return;
    const SoundTemplate* row = SoundTemplate::Tem(key);
    if (!row) {
        engine::Debug::LogWarning("not found SoundEffect key:" + key);
        return;
    }
    // Only the row's Name is used: music starts at volume 1 whatever the row's Volume says, and
    // the exclusion lists are not consulted.
    SoundBaseInfo info;
    info.Name = Pick(YHSound2D::Split(row->Name, ':'));
    info.Key = info.Name;
    info.Volume = 1.f;
    YHSound2D::PlayBackground(info);
}

bool Common::IsAuditPackage() {
    const std::string channel = TARVI::QZNative::Instance()->GetChannelName();
    return channel == "TELECOM" || channel == "AUDIT";
}

bool Common::IsIapDisabled() {
    const std::string channel = TARVI::QZNative::Instance()->GetChannelName();
    return !(channel == "APP_STORE" || channel == "GOOGLE_PLAY" || channel == "HUAWEI");
}

engine::GameObject* Common::InstantiateDump(const std::string& path, engine::Transform* parent) {
    auto prefab = engine::Content::LoadPrefab(path);
    if (!prefab) return nullptr;
    engine::GameObject* obj = engine::Content::Instantiate(*prefab, parent);
    if (!obj) return nullptr;
    for (engine::Text* text : obj->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& name = text->gameObject()->name();
        // The "@" is part of the lookup key: an object named "@start" needs a string row "@start",
        // not "start". Without such a row GetString returns "" and the text from the prefab is
        // blanked.
        if (!name.empty() && name[0] == '@') text->SetText(GetString(name));
    }
    return obj;
}

bool Common::ShowFirstTimeRate() {
    if (engine::PlayerPrefs::GetInt(FIRST_RATE_SHOW, 0) != 0) return false;
    TARVI::QZNative::Instance()->FirstTimeRating("", RATE_MESSAGE, RATE_URL);
    // The flag records that the prompt was requested, not what the player answered. It is saved at
    // once so that it does not depend on a later save.
    engine::PlayerPrefs::SetInt(FIRST_RATE_SHOW, 1);
    engine::PlayerPrefs::Save();
    return true;
}

bool Common::RegisterNotification() {
    if (engine::PlayerPrefs::GetInt(REGISTER_NOTIFICATION, 0) != 0) return false;
    TARVI::QZNative::Instance()->RegisterNotification();
    engine::PlayerPrefs::SetInt(REGISTER_NOTIFICATION, 1);
    engine::PlayerPrefs::Save();
    return true;
}

void Common::Reset(const std::string& /*language*/) {}
