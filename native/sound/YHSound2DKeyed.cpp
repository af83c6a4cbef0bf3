// The keyed layer of the 2D sound player: whole sound definitions with ':' variants chosen
// by play mode, mutual-exclusion lists, the effect id remembered per sound key, clip loads
// over frames, and positional play on any object's own sources.
#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "native/sound/YHSound2D.h"

namespace {

void LogMissingClip(const std::string& name) {
    engine::Debug::LogWarning("未找到  Audio Clip :" + YHSound2D::LocalizationAudioPath() + name + " 和 " +
                              YHSound2D::audioClipPathPrefix + name);
}

}  // namespace

// Picks one of the ':' variants. A lone name or an index in range is returned at once and leaves
// the remembered choice alone; any other index, such as -1, hands the choice to PlayMode. names
// must hold at least one entry.
std::string YHSound2D::PickVariant(const SoundBaseInfo& info, const std::vector<std::string>& names, int index) {
    const int n = static_cast<int>(names.size());
    if (n == 1) return names[0];
    if (index >= 0 && index < n) return names[static_cast<std::size_t>(index)];

    int remembered = -1;
    if (auto it = s_soundOrderIds.find(info.Key); it != s_soundOrderIds.end()) remembered = it->second;
    int chosen;
    if (info.PlayMode == "NormalRandom") {
        return names[static_cast<std::size_t>(engine::Random::Range(0, n))];
    } else if (info.PlayMode == "NoRepetitionRandom") {
        if (remembered >= 0 && remembered < n) {
            // Draws from one slot fewer, then steps over the remembered one. With n = 3 and
            // remembered 1, the draw is 0 or 1: 0 stays, 1 becomes 2, so both other variants are
            // equally likely.
            chosen = engine::Random::Range(0, n - 1);
            if (chosen >= remembered) ++chosen;
        } else {
            chosen = engine::Random::Range(0, n);
        }
    } else if (remembered >= 0) {
        // Any other play mode cycles: with n = 3, 2 is followed by 0. The first pick is random, so
        // the cycle may begin at any variant.
        chosen = (remembered + 1) % n;
    } else {
        chosen = engine::Random::Range(0, n);
    }
    // Stored under the sound key, so definitions that share a key share the position. NormalRandom
    // has returned before this and does not change it.
    s_soundOrderIds[info.Key] = chosen;
    return names[static_cast<std::size_t>(chosen)];
}

// One listed key whose latest effect still plays is enough to refuse the new sound.
bool YHSound2D::RefusedByMutex(const SoundBaseInfo& info) {
    if (info.MutexSoundID.empty()) return false;
    for (const std::string& key : Split(info.MutexSoundID, ',')) {
        if (IsPlaySoundEffect(key)) {
            engine::Debug::Log("播放声音失败[被互斥掉了!]: " + info.Key);
            return true;
        }
    }
    return false;
}

void YHSound2D::StopMutexAndStop(const SoundBaseInfo& info) {
    if (info.MutexAndStopSoundID.empty()) return;
    for (const std::string& key : Split(info.MutexAndStopSoundID, ',')) StopSoundEffect(key, true);
}

// The mutex check comes before StopMutexAndStop, so a refused sound stops nothing. The variant is
// chosen earlier still, so a refused play also moves the remembered choice on.
int YHSound2D::PlaySoundEffect(const SoundBaseInfo& info, bool oneShot, int index) {
    const std::string variant = PickVariant(info, Split(info.Name, ':'), index);
    if (variant.empty()) {
        engine::Debug::LogWarning("没有指定的音效资源-播放失败:" + info.Key);
        return -1;
    }
    if (RefusedByMutex(info)) return -1;
    StopMutexAndStop(info);
    auto clip = LoadAudioClip(variant);
    if (!clip) {
        LogMissingClip(variant);
        return -1;
    }
    // A one-shot has no id, so -1 here does not mean failure, and the key keeps the id of its last
    // ordinary play.
    if (oneShot) {
        PlayEffectOneShot(clip, &info);
        return -1;
    }
    const int id = PlayEffect(clip, &info);
    if (id < 0) return -1;
    // Holds the latest id only. If the same key plays twice and overlaps, the earlier effect can
    // be reached only through the id its caller was given.
    s_soundIds[info.Key] = id;
    return id;
}

// Ending an effect does not erase its entry here. Ids are never reused, so an old entry cannot
// point at a newer effect.
bool YHSound2D::IsPlaySoundEffect(const std::string& key) {
    auto it = s_soundIds.find(key);
    return it != s_soundIds.end() && IsPlaying(it->second);
}

void YHSound2D::StopSoundEffect(const std::string& key, bool immediate) {
    if (auto it = s_soundIds.find(key); it != s_soundIds.end()) StopEffect(it->second, immediate);
}

void YHSound2D::PauseEffect(const std::string& key) {
    if (auto it = s_soundIds.find(key); it != s_soundIds.end()) PauseEffect(it->second);
}

void YHSound2D::ResumeEffect(const std::string& key) {
    if (auto it = s_soundIds.find(key); it != s_soundIds.end()) ResumeEffect(it->second);
}

std::shared_ptr<PlayingEffectInfo> YHSound2D::GetAudioInfo(const std::string& key) {
    auto it = s_soundIds.find(key);
    return it == s_soundIds.end() ? nullptr : FindEffect(it->second);
}

// Takes its arguments by value because the coroutine outlives the call that made it. onLoaded runs
// once, with null when there is no clip.
engine::Routine YHSound2D::LoadAudioClip(std::string name, std::function<void(AudioClipPtr)> onLoaded) {
    AudioClipPtr clip = LoadAudioClip(name);
    if (!clip) {
        if (onLoaded) onLoaded(nullptr);
        co_return;
    }
    if (clip->loadState() != engine::AudioDataLoadState::Loaded) {
        clip->LoadAudioData();
        engine::Debug::Log(std::string("Try Loading Data: ") + engine::AudioDataLoadStateName(clip->loadState()) + "  name: " + name);
    }
    while (clip->loadState() == engine::AudioDataLoadState::Loading) co_await engine::NextFrame{};
    // The wait ends as soon as the state is no longer Loading, whatever it has become, so a clip
    // passed on here is not proof that its samples loaded.
    if (onLoaded) onLoaded(clip);
}

engine::Routine YHSound2D::PlaySoundEffectAsync(SoundBaseInfo info, int index) {
    const std::string variant = PickVariant(info, Split(info.Name, ':'), index);
    if (variant.empty()) {
        engine::Debug::LogWarning("没有指定的音效资源-播放失败:" + info.Key);
        co_return;
    }
    if (RefusedByMutex(info)) co_return;
    StopMutexAndStop(info);
    AudioClipPtr clip;
    // The callback may write through the reference because clip lives in this coroutine's frame,
    // which stays suspended until the load ends.
    co_await LoadAudioClip(variant, [&clip](AudioClipPtr loaded) { clip = std::move(loaded); });
    if (!clip) {
        LogMissingClip(variant);
        co_return;
    }
    const int id = PlayEffect(clip, &info);
    if (id >= 0) s_soundIds[info.Key] = id;
}

engine::Routine YHSound2D::PlayBackgroundAsync(SoundBaseInfo info) {
    auto names = Split(info.Name, ':');
    const std::string name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    // Picking the music that was started last leaves it as it is instead of restarting it.
    if (name == s_lastPlayingBgMusicName) co_return;
    AudioClipPtr clip;
    co_await LoadAudioClip(name, [&clip](AudioClipPtr loaded) { clip = std::move(loaded); });
    engine::Debug::Log("PlayBackgroundMusic " + audioClipPathPrefix + name);
    if (!clip) {
        engine::Debug::Log("YHSound2D: not found audio clip " + name);
        co_return;
    }
    // The player is looked up after the wait, since it may have gone during the load. The name is
    // recorded only from here on, so a failed load does not make the next request for it look like
    // a repeat.
    if (!HasPlayer()) co_return;
    s_lastPlayingBgMusicName = name;
    s_lastPlayingBgInfo = info;
    StartBackgroundClip(clip, info);
}

void YHSound2D::PlaySoundEffect3D(engine::GameObject* obj, const SoundBaseInfo& info, float minDistance, float maxDistance,
                                  int sourceIndex) {
    if (!obj) return;
    auto sources = obj->GetComponents<engine::AudioSource>();
    engine::AudioSource* source = nullptr;
    // An index in range reuses that source; any other adds a new one to the object. With two
    // sources, index 1 takes the second, while 2 or -1 adds a third.
    if (sourceIndex >= 0 && sourceIndex < static_cast<int>(sources.size())) {
        source = sources[static_cast<std::size_t>(sourceIndex)];
    } else {
        source = obj->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    // The variant is drawn at random here; PlayMode and the remembered choice play no part.
    auto names = Split(info.Name, ':');
    const std::string& name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    AudioClipPtr clip = LoadAudioClip(name);
    // Must run before SetClip, while the source still holds the old clip. The source is passed as
    // the exception so that its own hold does not keep those samples loaded.
    if (source->clip() && source->clip() != clip) UnloadClipData(source->clip(), source);
    source->SetClip(clip);
    source->SetLoop(info.IsLoop);
    source->SetVolume(info.Volume);
    source->SetSpatialBlend(1.f);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMinDistance(minDistance);
    source->SetMaxDistance(maxDistance);
    // A negative delay counts as none.
    source->PlayDelayed(std::max(0.f, info.Delay));
}

// An index below -1 or past the last source does nothing.
void YHSound2D::StopSoundEffect3D(engine::GameObject* obj, int sourceIndex) {
    if (!obj) return;
    auto sources = obj->GetComponents<engine::AudioSource>();
    if (sourceIndex == -1) {
        for (auto* s : sources) s->Stop();
    } else if (sourceIndex >= 0 && sourceIndex < static_cast<int>(sources.size())) {
        sources[static_cast<std::size_t>(sourceIndex)]->Stop();
    }
}
