/*
 * Plays effects and one background track through audio sources added to a single player object. An
 * effect gets a record in m_allEffectDict under a fresh id; stopping, pausing and querying go
 * through that id, and finished records are reused or swept by a check that runs once a second.
 * Background music has its own looping source; the name and settings of music started by name are
 * remembered, so that a repeated request is ignored and a stop knows its fade-out. Static calls
 * reach the player through s_instance, which Awake sets. The mute switches live in the
 * preferences.
 */
#include "native/sound/YHSound2D.h"

#include <algorithm>

#include "base/SettingReader.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"

// InvokeRepeating in Start finds the sweep by this name, so the two strings must match.
ENGINE_REGISTER_COMPONENT(YHSound2D, engine::Component) { t.Method("CheckEffectAudioSource", &YHSound2D::CheckEffectAudioSource); }

namespace {

constexpr const char* kMuteKey = "isSound2DMute";
constexpr const char* kMuteEffectKey = "isSound2DMuteSoundEffect";
constexpr const char* kMuteBackgroundKey = "isSound2DMuteBackground";
constexpr float kDuckCutoffHz = 800.f;
constexpr float kDuckSeconds = 0.4f;

float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// A volume fade bound to the source: it dies with it.
engine::tween::Tween FadeVolume(engine::AudioSource* source, float to, float seconds, engine::tween::Ease ease, float delay) {
    // Both lambdas test the reference, so a step that runs after the source is destroyed reads 0
    // and writes nothing.
    engine::Ref<engine::AudioSource> ref(source);
    auto fade = engine::tween::To<float>(
        source, [ref] { return ref ? ref->volume() : 0.f; }, [ref](const float& v) {
            if (ref) ref->SetVolume(v);
        },
        to, seconds);
    fade.SetEase(ease);
    if (delay > 0) fade.SetDelay(delay);
    return fade;
}

}  // namespace

// ---------------------------------------------------------------- clips and curves

std::vector<std::string> YHSound2D::Split(const std::string& text, char sep) {
    // Empty parts are kept and the result has at least one entry: "a::b" gives "a", "" and "b",
    // and an empty text gives one empty part. PlayBackground relies on this when it picks an
    // index.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}


const std::string& YHSound2D::LocalizationAudioPath() {
    // Built on first use and then kept, so the prefix and the language setting must be in place
    // before the first load. Without a settings object the language is English.
    if (!s_localization_audio_path) {
        auto settings = SettingReader::ScriptableObject();
        engine::SystemLanguage language = settings ? settings->Language : engine::SystemLanguage::English;
        s_localization_audio_path = audioClipPathPrefix + engine::SystemLanguageName(language) + "/";
    }
    return *s_localization_audio_path;
}

YHSound2D::AudioClipPtr YHSound2D::LoadAudioClip(const std::string& name) {
    const std::string localized = LocalizationAudioPath() + name;
    const std::string plain = audioClipPathPrefix + name;
    auto load = [](const std::string& path) -> AudioClipPtr {
        // Resources serve the clip when isLoadFromResources is set or no loader was given.
        if (!isLoadFromResources && RelativePathLoader) return RelativePathLoader(path);
        return engine::Resources::Load<engine::AudioClip>(path);
    };
    // The language folder is tried first, so a localized clip hides a plain one of the same name;
    // the result is null when neither is found.
    if (auto clip = load(localized)) return clip;
    return load(plain);
}

YHSound2D::AudioClipPtr YHSound2D::TryLoadAudioClip(const std::string& name) {
    const std::string localized = LocalizationAudioPath() + name;
    const std::string plain = audioClipPathPrefix + name;
    auto load = [](const std::string& path) -> AudioClipPtr {
        // isLoadFromResources is not consulted here: a loader that is set is used in either case.
        if (RelativePathLoader) return RelativePathLoader(path);
        return engine::Resources::Load<engine::AudioClip>(path);
    };
    if (auto clip = load(localized)) return clip;
    return load(plain);
}

engine::tween::Ease YHSound2D::GetEase(int curveId) {
    using engine::tween::Ease;
    // Ids 2 to 7 pick a curve; any other id, including the 0 used for missing info, fades
    // linearly.
    switch (curveId) {
        case 2: return Ease::OutCubic;
        case 3: return Ease::InCubic;
        case 4: return Ease::OutQuint;
        case 5: return Ease::InQuint;
        case 6: return Ease::InOutQuad;
        case 7: return Ease::InOutQuart;
        default: return Ease::Linear;
    }
}

engine::tween::Ease YHSound2D::GetFadeInEaseCurve(const SoundBaseInfo* info) { return GetEase(info ? info->FadeInCurveId : 0); }

engine::tween::Ease YHSound2D::GetFadeOutEaseCurve(const SoundBaseInfo* info) { return GetEase(info ? info->FadeOutCurveId : 0); }

SoundBaseInfo YHSound2D::CheckOrSetDefault(const SoundBaseInfo* info) {
    // Null info means full volume, with the other fields at the defaults of SoundBaseInfo.
    if (info) return *info;
    SoundBaseInfo fresh;
    fresh.Volume = 1.f;
    return fresh;
}

void YHSound2D::UnloadClipData(const AudioClipPtr& clip, const engine::AudioSource* except) {
    if (!clip) return;
    for (engine::AudioSource* other : engine::Audio::sources()) {
        // Several sources can share a clip, so its data stays loaded while another one plays it or
        // holds it paused. The source about to change clips is passed as the exception, since it
        // may still be playing the old one.
        if (other == except || other->clip() != clip) continue;
        if (other->isPlaying() || other->isPaused()) return;
    }
    clip->UnloadAudioData();
}

// ---------------------------------------------------------------- lifecycle

void YHSound2D::Awake() {
    // A second player stops here without a listener or music source, and the same test in Start
    // keeps it from running the sweep.
    if (s_instance) return;
    s_instance = this;
    InitAudioListener();
    // The overall mute works through the listener volume and so covers effects and music alike,
    // while the music mute below acts on the one music source.
    SetListenerVolume(Mute() ? 0.f : 1.f);
    auto* bg = gameObject()->AddComponent<engine::AudioSource>();
    bg->SetPlayOnAwake(false);
    bg->SetLoop(true);
    bg->SetMute(MuteBackground());
    m_bgAudioSource = bg;
}

void YHSound2D::Start() {
    if (s_instance.get() != this) return;
    InvokeRepeating("CheckEffectAudioSource", 1.f, 1.f);
}

void YHSound2D::InitAudioListener() {
    // An existing listener is kept, so repeated calls to CreateAudioListener do not add a second
    // one.
    if (m_audioListener) return;
    m_audioListener = gameObject()->AddComponent<engine::AudioListener>();
}

void YHSound2D::DeleteAudioListener() {
    if (m_audioListener) engine::Object::Destroy(m_audioListener.get());
    // Cleared at once because the destroy may take effect later; otherwise a CreateAudioListener
    // right after this would keep the dying listener.
    m_audioListener.reset();
}

void YHSound2D::CreateAudioListener() {
    if (auto* player = s_instance.get()) player->InitAudioListener();
}

void YHSound2D::RemoveAudioListener() {
    if (auto* player = s_instance.get()) player->DeleteAudioListener();
}

// ---------------------------------------------------------------- switches

bool YHSound2D::Mute() { return engine::PlayerPrefs::GetInt(kMuteKey, 0) == 1; }

void YHSound2D::SetMute(bool mute) {
    engine::PlayerPrefs::SetInt(kMuteKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
    SetListenerVolume(mute ? 0.f : 1.f);
    // Subscribers are told last, when the preference and the listener volume already hold the new
    // state.
    OnMuteCallback.Invoke(mute);
}

bool YHSound2D::MuteSoundEffect() {
    // Read from the preferences once and then served from the cached value, which
    // SetMuteSoundEffect keeps in step. The switch is tested when an effect starts; effects
    // already sounding are not stopped by it.
    if (!s_muteSoundEffect) s_muteSoundEffect = engine::PlayerPrefs::GetInt(kMuteEffectKey, 0) == 1;
    return *s_muteSoundEffect;
}

void YHSound2D::SetMuteSoundEffect(bool mute) {
    engine::PlayerPrefs::SetInt(kMuteEffectKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
    s_muteSoundEffect = mute;
}

bool YHSound2D::MuteBackground() {
    if (!s_muteBackground) s_muteBackground = engine::PlayerPrefs::GetInt(kMuteBackgroundKey, 0) == 1;
    return *s_muteBackground;
}

void YHSound2D::SetMuteBackground(bool mute) {
    engine::PlayerPrefs::SetInt(kMuteBackgroundKey, mute ? 1 : 0);
    engine::PlayerPrefs::Save();
    s_muteBackground = mute;
    // With no player the saved value is enough, because Awake applies it to the music source it
    // creates.
    if (auto* player = s_instance.get(); player && player->m_bgAudioSource) player->m_bgAudioSource->SetMute(mute);
}

// ---------------------------------------------------------------- effects by clip

int YHSound2D::PlayEffect(const AudioClipPtr& clip, const SoundBaseInfo* info) {
    auto* player = s_instance.get();
    // The result -1 means nothing was started. StopEffect ignores negative ids, so callers may
    // pass the result on unchecked.
    if (!player || MuteSoundEffect()) return -1;
    return player->PlayNewEffect(clip, info);
}

int YHSound2D::PlayEffect(const std::string& clipName, const SoundBaseInfo* info) {
    auto clip = LoadAudioClip(clipName);
    if (!clip) {
        engine::Debug::LogWarning("YHSound2D: not found audio clip " + clipName);
        return -1;
    }
    return PlayEffect(clip, info);
}

void YHSound2D::PlayEffectOneShot(const AudioClipPtr& clip, const SoundBaseInfo* info) {
    auto* player = s_instance.get();
    if (!player || MuteSoundEffect() || !clip || !player->m_bgAudioSource) return;
    // A one-shot goes through the music source and gets no record or id, so StopEffect and the
    // sweep do not reach it. Of the info, just the volume is used.
    player->m_bgAudioSource->PlayOneShot(clip, CheckOrSetDefault(info).Volume);
}

void YHSound2D::PlayEffectOneShot(const std::string& clipName, const SoundBaseInfo* info) {
    auto clip = LoadAudioClip(clipName);
    if (!clip) {
        engine::Debug::LogWarning("YHSound2D: not found audio clip " + clipName);
        return;
    }
    PlayEffectOneShot(clip, info);
}

int YHSound2D::PlayNewEffect(const AudioClipPtr& clip, const SoundBaseInfo* info) {
    if (!clip) return -1;
    const SoundBaseInfo def = CheckOrSetDefault(info);
    const float now = Now();

    // A record can be reused when its source exists, is neither playing nor paused, and was
    // started more than EFFECT_MIN_PLAY_TIME seconds ago. It leaves the map here because it goes
    // back in under a new id, which makes the old id unknown to later calls.
    std::shared_ptr<PlayingEffectInfo> record;
    for (auto it = m_allEffectDict.begin(); it != m_allEffectDict.end(); ++it) {
        const auto& r = it->second;
        if (!r->Source || r->Source->isPlaying() || r->IsPause) continue;
        if (now - r->StartTime <= EFFECT_MIN_PLAY_TIME) continue;
        record = r;
        m_allEffectDict.erase(it);
        break;
    }
    if (record) {
        // The old play's fade (a fade-out of an effect that ended by itself) must not
        // reach the new one.
        record->Fade.Kill();
        record->SoundInfo = def;
    } else {
        record = std::make_shared<PlayingEffectInfo>();
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        record->Source = source;
        record->IsPause = false;
        record->SoundInfo = def;
        // The size is read before this record is inserted. While fewer than
        // EFFECT_SOURCE_POOL_SIZE records exist, the new one joins the pool and is kept for reuse;
        // beyond that it is temporary, and a stop or the sweep destroys it unless a new play takes
        // it first.
        record->IsInPool = static_cast<int>(m_allEffectDict.size()) < EFFECT_SOURCE_POOL_SIZE;
    }

    record->StartTime = now;
    record->KeyEffectId = ++m_lastEffectId;

    engine::AudioSource* source = record->Source.get();
    source->SetLoop(def.IsLoop);
    if (source->clip() && source->clip() != clip) UnloadClipData(source->clip(), source);
    source->SetClip(clip);
    source->SetVolume(0.f);
    source->PlayDelayed(std::max(0.f, def.Delay));
    // The fade waits for the same delay as the sound. With Delay 0.5, FadeInTime 2, Volume 0.8 and
    // a linear curve, the volume is 0 until 0.5 s, 0.4 at 1.5 s and 0.8 at 2.5 s.
    if (def.FadeInTime > 0) {
        record->Fade = FadeVolume(source, def.Volume, def.FadeInTime, GetFadeInEaseCurve(&def), def.Delay);
    } else {
        record->Fade = engine::tween::Tween();
        source->SetVolume(def.Volume);
    }

    m_allEffectDict[record->KeyEffectId] = record;
    return record->KeyEffectId;
}

std::shared_ptr<PlayingEffectInfo> YHSound2D::QueryEffect(int id) const {
    auto it = m_allEffectDict.find(id);
    return it == m_allEffectDict.end() ? nullptr : it->second;
}

std::shared_ptr<PlayingEffectInfo> YHSound2D::FindEffect(int id) {
    auto* player = s_instance.get();
    return player ? player->QueryEffect(id) : nullptr;
}

void YHSound2D::StopEffect(int id, bool immediate) {
    if (id < 0) return;
    if (auto* player = s_instance.get()) player->DoStopEffect(id, immediate);
}

void YHSound2D::StopAllEffect(bool immediate) {
    if (auto* player = s_instance.get()) player->DoStopAllEffect(immediate);
}

void YHSound2D::DoStopAllEffect(bool immediate) {
    std::vector<int> ids;
    // The ids are collected first because DoStopEffect can erase map entries, which would
    // invalidate the iterator of this loop.
    for (const auto& [id, record] : m_allEffectDict) ids.push_back(id);
    for (int id : ids) DoStopEffect(id, immediate);
}

void YHSound2D::DoStopEffect(int id, bool immediate) {
    auto record = QueryEffect(id);
    if (!record) return;
    // Clearing the flag lets the record be reused or swept again. The running fade is killed so
    // that a fade-in cannot work against the fade-out started below.
    record->IsPause = false;
    record->Fade.Kill();
    record->Fade = engine::tween::Tween();
    // With no source or no fade-out time there is nothing to wait for, so the stop finishes now.
    // Otherwise the effect keeps its record and sounds on until the fade completes.
    if (immediate || !record->Source || record->SoundInfo.FadeOutTime <= 0) {
        FinishStop(id);
        return;
    }
    engine::Ref<YHSound2D> self(this);
    record->Fade = FadeVolume(record->Source.get(), 0.f, record->SoundInfo.FadeOutTime, GetFadeOutEaseCurve(&record->SoundInfo), 0.f);
    // The completion belongs to this play only: a source reused meanwhile has a new id.
    record->Fade.OnComplete([self, id] {
        if (auto* player = self.get()) player->FinishStop(id);
    });
}

void YHSound2D::FinishStop(int id) {
    auto record = QueryEffect(id);
    if (!record || record->KeyEffectId != id) return;
    record->Fade = engine::tween::Tween();
    if (auto* source = record->Source.get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    // A pooled record stays in the map under its old id, with an empty source, until PlayNewEffect
    // takes it; a temporary one is removed together with its source.
    if (!record->IsInPool) {
        if (record->Source) engine::Object::Destroy(record->Source.get());
        m_allEffectDict.erase(id);
    }
}

void YHSound2D::CheckEffectAudioSource() {
    // With fewer than three records the sweep is skipped. Otherwise it removes temporary records
    // that are idle, not paused, not fading and older than EFFECT_MIN_PLAY_TIME, including those
    // whose source is already gone.
    if (m_allEffectDict.size() < 3) return;
    const float now = Now();
    std::vector<int> swept;
    for (const auto& [id, record] : m_allEffectDict) {
        if (record->IsInPool || record->IsPause || record->IsFading()) continue;
        if (record->Source && record->Source->isPlaying()) continue;
        if (now - record->StartTime <= EFFECT_MIN_PLAY_TIME) continue;
        if (record->Source) engine::Object::Destroy(record->Source.get());
        swept.push_back(id);
    }
    // Erased after the loop above, since erasing inside it would invalidate its iterator.
    for (int id : swept) m_allEffectDict.erase(id);
}

bool YHSound2D::IsPlaying(int id) {
    auto record = FindEffect(id);
    return record && record->Source && record->Source->isPlaying();
}

void YHSound2D::PauseEffect(int id) {
    auto record = FindEffect(id);
    if (!record || !record->Source) return;
    record->Source->Pause();
    // A paused effect is not playing, so this flag marks it as still in use; without it
    // PlayNewEffect could take its source and the sweep could destroy it.
    record->IsPause = true;
}

void YHSound2D::ResumeEffect(int id) {
    auto record = FindEffect(id);
    if (!record || !record->Source) return;
    // A source that the engine does not report as paused is played afresh instead.
    if (record->Source->isPaused())
        record->Source->UnPause();
    else
        record->Source->Play();
    record->IsPause = false;
}

// ---------------------------------------------------------------- background music

void YHSound2D::PlayBackground(const SoundBaseInfo& info) {
    // The name may list several tracks divided by colons: "a:b" plays a or b at random, and a name
    // without a colon plays that one track.
    auto names = Split(info.Name, ':');
    const std::string& name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    PlayBackgroundMusic(name, &info);
}

void YHSound2D::PlayBackgroundMusic(const std::string& name, const SoundBaseInfo* info) {
    // Asking for the music already on record changes nothing, not even its volume or fade.
    // StopBackgroundMusic clears the name, after which the same music can start again.
    if (name == s_lastPlayingBgMusicName) return;
    auto clip = LoadAudioClip(name);
    engine::Debug::Log("PlayBackgroundMusic " + audioClipPathPrefix + name);
    // A missing clip leaves the current music and its record as they are.
    if (!clip) {
        engine::Debug::Log("YHSound2D: not found audio clip " + name);
        return;
    }
    // Recorded only when it plays, so the same music can start once a player exists.
    if (!HasPlayer()) return;
    s_lastPlayingBgMusicName = name;
    s_lastPlayingBgInfo = CheckOrSetDefault(info);
    PlayBackgroundMusic(clip, info);
}

void YHSound2D::PlayBackgroundMusic(const AudioClipPtr& clip, const SoundBaseInfo* info) {
    if (!HasPlayer() || !clip) return;
    StartBackgroundClip(clip, CheckOrSetDefault(info));
}

void YHSound2D::StartBackgroundClip(const AudioClipPtr& clip, const SoundBaseInfo& def) {
    auto* player = s_instance.get();
    engine::AudioSource* bg = player ? player->m_bgAudioSource.get() : nullptr;
    if (!bg) return;
    // A fade-out of the previous music must not stop or silence this one.
    player->bgFade_.Kill();
    player->bgFade_ = engine::tween::Tween();
    if (bg->clip() && bg->clip() != clip) UnloadClipData(bg->clip(), bg);
    bg->SetClip(clip);
    bg->PlayDelayed(std::max(0.f, def.Delay));
    bg->SetVolume(0.f);
    // The music starts silent and the fade waits for the same delay as the sound; without a
    // fade-in the full volume is set at once.
    if (def.FadeInTime > 0)
        player->bgFade_ = FadeVolume(bg, def.Volume, def.FadeInTime, GetFadeInEaseCurve(&def), def.Delay);
    else
        bg->SetVolume(def.Volume);
    if (MuteBackground()) bg->SetMute(true);
}

void YHSound2D::PlayBackgroundMusic() {
    auto* player = s_instance.get();
    if (player && player->m_bgAudioSource) player->m_bgAudioSource->Play();
}

void YHSound2D::StopBackgroundMusic() {
    auto* player = s_instance.get();
    // The stop needs the info recorded by a start by name and uses it up, so a second stop returns
    // here.
    if (!player || !s_lastPlayingBgInfo || !player->m_bgAudioSource) return;
    s_lastPlayingBgMusicName.clear();
    // Copied before the reset because the fade-out below still needs its time and curve.
    const SoundBaseInfo def = *s_lastPlayingBgInfo;
    s_lastPlayingBgInfo.reset();
    engine::AudioSource* bg = player->m_bgAudioSource.get();
    player->bgFade_.Kill();
    if (def.FadeOutTime <= 0) {
        player->bgFade_ = engine::tween::Tween();
        bg->SetVolume(0.f);
        bg->Stop();
        return;
    }
    // The completion holds a reference rather than the raw pointer, so it does nothing if the
    // source has been destroyed by then.
    engine::Ref<engine::AudioSource> ref(bg);
    player->bgFade_ = FadeVolume(bg, 0.f, def.FadeOutTime, GetFadeOutEaseCurve(&def), 0.f);
    player->bgFade_.OnComplete([ref] {
        if (ref) ref->Stop();
    });
}

void YHSound2D::PauseBackgroundMusic() {
    auto* player = s_instance.get();
    if (player && player->m_bgAudioSource) player->m_bgAudioSource->Pause();
}

void YHSound2D::ResumeBackgroundMusic() {
    auto* player = s_instance.get();
    if (player && player->m_bgAudioSource) player->m_bgAudioSource->UnPause();
}

void YHSound2D::SetBackgroundMusicVolume(float volume) {
    auto* player = s_instance.get();
    if (player && player->m_bgAudioSource) player->m_bgAudioSource->SetVolume(volume);
}

void YHSound2D::SetBackgroundFade(bool useVolume, float volume, float /*frequency*/) {
    auto* player = s_instance.get();
    if (!player || !player->m_bgAudioSource) {
        engine::Debug::LogWarning("SetBackgroundFade instance is null");
        return;
    }
    engine::AudioSource* bg = player->m_bgAudioSource.get();
    // There are two ways to push the music back. The volume way takes effect at once and remembers
    // the level to return to: music at 0.8 lowered to 0.2 comes back at 0.8. The other slides a
    // low-pass filter to 800 Hz over 0.4 seconds; the frequency argument is not used.
    if (useVolume) {
        player->currentVolume = bg->volume();
        player->hasDuckedVolume_ = true;
        bg->SetVolume(volume);
        return;
    }
    engine::GameObject* obj = bg->gameObject();
    auto* filter = obj->GetComponent<engine::AudioLowPassFilter>();
    if (!filter) filter = obj->AddComponent<engine::AudioLowPassFilter>();
    engine::Ref<engine::AudioLowPassFilter> ref(filter);
    // The filter may be one left from an earlier call, so the earlier slide is killed to keep two
    // of them from driving the same cutoff.
    player->lowPassFade_.Kill();
    player->lowPassFade_ = engine::tween::To<float>(
        filter, [ref] { return ref ? ref->cutoffFrequency() : kDuckCutoffHz; },
        [ref](const float& hz) {
            if (ref) ref->SetCutoffFrequency(hz);
        },
        kDuckCutoffHz, kDuckSeconds);
}

void YHSound2D::RemoveBackgroundFade() {
    auto* player = s_instance.get();
    if (!player || !player->m_bgAudioSource) {
        engine::Debug::LogWarning("RemoveBackgroundFade instance is null");
        return;
    }
    engine::AudioSource* bg = player->m_bgAudioSource.get();
    // Both ways of SetBackgroundFade are undone here, whichever was used. The flag keeps a level
    // that was not saved from being written to the music source.
    if (player->hasDuckedVolume_) {
        bg->SetVolume(player->currentVolume);
        player->hasDuckedVolume_ = false;
    }
    // The slide is ended before the filter it drives is destroyed.
    player->lowPassFade_.Kill();
    player->lowPassFade_ = engine::tween::Tween();
    if (auto* filter = bg->gameObject()->GetComponent<engine::AudioLowPassFilter>()) engine::Object::Destroy(filter);
}

void YHSound2D::ResetStatics() {
    // Puts the static state back to its starting values, so the next Awake can register a player
    // and the cached mute flags are read again. The saved preferences are untouched, and an
    // existing player object is forgotten, not destroyed.
    audioClipPathPrefix = "Audio/";
    isLoadFromResources = false;
    RelativePathLoader = nullptr;
    OnMuteCallback.Clear();
    s_instance.reset();
    s_soundIds.clear();
    s_soundOrderIds.clear();
    s_localization_audio_path.reset();
    s_lastPlayingBgMusicName.clear();
    s_lastPlayingBgInfo.reset();
    s_muteSoundEffect.reset();
    s_muteBackground.reset();
}
