#pragma once
// The game's 2D sound player: one looping background-music source and short effects on a
// few extra sources, each effect named by an effect id (1025 and up, never reused in a
// process). It owns the application's audio listener and the persistent mute switches.
// The root application object adds it at start-up and it lives for the process; the
// static operations act on the one registered player. Main thread only.
//
// The first two effect sources are pooled and live for the process; later ones are
// temporary and are destroyed when stopped or swept (every second, once three or more
// records exist). A source is never reused or swept within 0.1 s of its start.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/SoundBaseInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

// One effect source and what it plays now.
class PlayingEffectInfo {
public:
    engine::Ref<engine::AudioSource> Source;
    float StartTime = 0;  // real seconds since start when the current effect started
    bool IsInPool = false;
    int KeyEffectId = -1;
    bool IsPause = false;
    SoundBaseInfo SoundInfo;
    // The volume fade running on the source (fade-in or fade-out), if any.
    engine::tween::Tween Fade;

    bool IsFading() const { return Fade.IsActive(); }
};

class YHSound2D : public engine::Component {
public:
    using OnMuteDelegate = std::function<void(bool muted)>;
    using AudioClipPtr = std::shared_ptr<engine::AudioClip>;

    static inline std::string audioClipPathPrefix = "Audio/";
    // true: clips come from the packaged resources; false: through RelativePathLoader.
    static inline bool isLoadFromResources = false;
    // The asset-bundle side's loader of a resource by relative path. While none is set,
    // clips come from the packaged resources whatever isLoadFromResources says.
    static inline std::function<AudioClipPtr(const std::string& path)> RelativePathLoader;
    static inline engine::Event<bool> OnMuteCallback;

    static constexpr int EFFECT_SOURCE_POOL_SIZE = 2;
    static constexpr float EFFECT_MIN_PLAY_TIME = 0.1f;  // seconds

    // The registered player; null before the root object added one.
    static engine::Ref<YHSound2D> Instance() { return s_instance; }
    // Back to the state at process start: no player, loaders, listeners or remembered
    // switches, ids and music (a new engine run in the same process, as in tests).
    static void ResetStatics();

    // --- clips and curves ---
    // "Audio/<language>/" + name first, then "Audio/" + name; null when neither exists.
    static AudioClipPtr LoadAudioClip(const std::string& name);
    static AudioClipPtr TryLoadAudioClip(const std::string& name);
    // "Audio/" + the settings' language name + "/", fixed at the first clip load.
    static const std::string& LocalizationAudioPath();
    static engine::tween::Ease GetEase(int curveId);
    static engine::tween::Ease GetFadeInEaseCurve(const SoundBaseInfo* info);
    static engine::tween::Ease GetFadeOutEaseCurve(const SoundBaseInfo* info);
    // The definition itself, or the default record (Volume 1, all else empty).
    static SoundBaseInfo CheckOrSetDefault(const SoundBaseInfo* info);
    // Pieces between separators, empty ones kept ("a::b" -> "a", "", "b").
    static std::vector<std::string> Split(const std::string& text, char separator);

    // --- effects by clip ---
    // The effect id, or -1 with no player, with effects muted or without a clip.
    static int PlayEffect(const AudioClipPtr& clip, const SoundBaseInfo* info);
    static int PlayEffect(const std::string& clipName, const SoundBaseInfo* info);
    static void PlayEffectOneShot(const AudioClipPtr& clip, const SoundBaseInfo* info);
    static void PlayEffectOneShot(const std::string& clipName, const SoundBaseInfo* info);
    static void StopEffect(int id, bool immediate);
    static void StopAllEffect(bool immediate);
    static bool IsPlaying(int id);
    static void PauseEffect(int id);
    static void ResumeEffect(int id);
    static std::shared_ptr<PlayingEffectInfo> FindEffect(int id);

    // --- keyed effects: definitions with ':' variants, play modes and mutex lists ---
    static int PlaySoundEffect(const SoundBaseInfo& info, bool oneShot, int index);
    static int PlaySoundEffect(const SoundBaseInfo& info) { return PlaySoundEffect(info, false, -1); }
    static int PlaySoundEffect(const SoundBaseInfo& info, int index) { return PlaySoundEffect(info, false, index); }
    static int PlaySoundEffectOneShot(const SoundBaseInfo& info) { return PlaySoundEffect(info, true, -1); }
    static bool IsPlaySoundEffect(const std::string& key);
    static bool IsPlaySoundEffect(int id) { return IsPlaying(id); }
    static void StopSoundEffect(const std::string& key, bool immediate = true);
    static void StopSoundEffect(int id, bool immediate = true) { StopEffect(id, immediate); }
    static void PauseEffect(const std::string& key);
    static void ResumeEffect(const std::string& key);
    static std::shared_ptr<PlayingEffectInfo> GetAudioInfo(const std::string& key);
    // Frame-stepped: run these on an engine object with StartCoroutine.
    static engine::Routine LoadAudioClip(std::string name, std::function<void(AudioClipPtr)> onLoaded);
    static engine::Routine PlaySoundEffectAsync(SoundBaseInfo info, int index);
    static engine::Routine PlayBackgroundAsync(SoundBaseInfo info);
    // Positional play on the object's own sources: no id, no fade, not muted by the
    // effects switch.
    static void PlaySoundEffect3D(engine::GameObject* obj, const SoundBaseInfo& info, float minDistance, float maxDistance,
                                  int sourceIndex);
    // sourceIndex -1 stops every source of the object.
    static void StopSoundEffect3D(engine::GameObject* obj, int sourceIndex);

    // --- background music ---
    static void PlayBackground(const SoundBaseInfo& info);
    static void PlayBackgroundMusic(const std::string& name, const SoundBaseInfo* info);
    static void PlayBackgroundMusic(const AudioClipPtr& clip, const SoundBaseInfo* info);
    static void PlayBackgroundMusic();
    static void StopBackgroundMusic();
    static void PauseBackgroundMusic();
    static void ResumeBackgroundMusic();
    static void SetBackgroundMusicVolume(float volume);
    // Ducking: a lower volume (useVolume) or a low-pass at 800 Hz eased over 0.4 s.
    static void SetBackgroundFade(bool useVolume, float volume, float frequency);
    static void RemoveBackgroundFade();
    static const std::string& LastPlayingBgMusicName() { return s_lastPlayingBgMusicName; }

    // --- listener and switches ---
    // "isSound2DMute", read anew on every call.
    static bool Mute();
    // Stores and saves, sets the master listener volume to 0 (on) or 1 (off), then tells
    // the OnMuteCallback subscribers.
    static void SetMute(bool mute);
    // "isSound2DMuteSoundEffect", read once and then cached.
    static bool MuteSoundEffect();
    static void SetMuteSoundEffect(bool mute);
    // "isSound2DMuteBackground", read once and then cached.
    static bool MuteBackground();
    static void SetMuteBackground(bool mute);
    // The master volume of the application's listener, 0..1.
    static float ListenerVolume() { return engine::AudioListener::volume(); }
    static void SetListenerVolume(float volume) { engine::AudioListener::SetVolume(volume); }
    static void CreateAudioListener();
    static void RemoveAudioListener();

    // --- instance operations ---
    int PlayNewEffect(const AudioClipPtr& clip, const SoundBaseInfo* info);
    std::shared_ptr<PlayingEffectInfo> QueryEffect(int id) const;
    void DoStopEffect(int id, bool immediate);
    void DoStopAllEffect(bool immediate);
    // The idle sweep of temporary sources; runs every second.
    void CheckEffectAudioSource();
    void InitAudioListener();
    void DeleteAudioListener();

    engine::AudioSource* BackgroundSource() const { return m_bgAudioSource.get(); }
    // Effect records by id, in id order.
    const std::map<int, std::shared_ptr<PlayingEffectInfo>>& Effects() const { return m_allEffectDict; }
    int LastEffectId() const { return m_lastEffectId; }

    void Awake() override;
    void Start() override;

private:
    static bool HasPlayer() { return static_cast<bool>(s_instance); }
    static std::string PickVariant(const SoundBaseInfo& info, const std::vector<std::string>& names, int index);
    static bool RefusedByMutex(const SoundBaseInfo& info);
    static void StopMutexAndStop(const SoundBaseInfo& info);
    static void StartBackgroundClip(const AudioClipPtr& clip, const SoundBaseInfo& info);
    // Frees the clip's samples unless another source still plays them.
    static void UnloadClipData(const AudioClipPtr& clip, const engine::AudioSource* except);
    void FinishStop(int id);

    static inline engine::Ref<YHSound2D> s_instance;
    static inline std::map<std::string, int> s_soundIds;
    static inline std::map<std::string, int> s_soundOrderIds;
    static inline std::optional<std::string> s_localization_audio_path;
    static inline std::string s_lastPlayingBgMusicName;
    static inline std::optional<SoundBaseInfo> s_lastPlayingBgInfo;
    static inline std::optional<bool> s_muteSoundEffect;
    static inline std::optional<bool> s_muteBackground;

    engine::Ref<engine::AudioListener> m_audioListener;
    engine::Ref<engine::AudioSource> m_bgAudioSource;
    int m_lastEffectId = 1024;
    std::map<int, std::shared_ptr<PlayingEffectInfo>> m_allEffectDict;
    float currentVolume = 0;
    // Set by a volume ducking and cleared when it is removed, so removing restores only a
    // volume that was recorded.
    bool hasDuckedVolume_ = false;
    engine::tween::Tween bgFade_;
    engine::tween::Tween lowPassFade_;
};
