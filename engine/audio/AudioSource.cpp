/*
 * Drives one main voice and a list of one-shot voices on the current backend. The main voice moves
 * between Stopped, Scheduled and Playing, while pausing is a separate flag that leaves the state
 * alone. Play starts a voice at once and PlayDelayed leaves that to Advance, but both go through
 * StartVoice. Advance also notices voices that have ended, and SyncVoices sends gain and filter
 * settings to those still running.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

AudioSource::~AudioSource() {
    if (voice_ >= 0 || !oneShots_.empty()) {
        StopMainVoice();
        for (auto& o : oneShots_) Audio::backend().Stop(o.voice);
        oneShots_.clear();
    }
    Audio::Unregister(this);
}

// Setting the same clip again changes nothing, so a playing sound carries on. A different clip
// stops the main voice, cancels a pending delay and resets the start position, while one-shots
// play on.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    StopMainVoice();
    state_ = State::Stopped;
    paused_ = false;
    startTime_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ >= 0) Audio::backend().SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    SyncVoices();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    SyncVoices();
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.f, 1.f); }
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(0.f, d); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(0.f, d); }

// Loads unloaded data on demand, but does not retry a clip marked Failed, so a bad file is not
// read and logged again on each play.
std::shared_ptr<const AudioData> AudioSource::DataOf(AudioClip& clip) {
    if (auto data = clip.data()) return data;
    if (clip.loadState() == AudioDataLoadState::Failed) return nullptr;
    clip.LoadAudioData();
    return clip.data();
}

// Leaves state_ to the caller. The applied cutoff returns to 0, meaning unfiltered, so that
// SyncVoices sends the filter again to the next voice.
void AudioSource::StopMainVoice() {
    if (voice_ >= 0) Audio::backend().Stop(voice_);
    voice_ = -1;
    appliedCutoff_ = 0;
}

void AudioSource::StartVoice(double startSeconds) {
    StopMainVoice();
    // Set before the checks, so that a missing clip, missing data or a refusing backend leaves the
    // source stopped.
    state_ = State::Stopped;
    if (!clip_) return;
    auto data = DataOf(*clip_);
    if (!data) return;
    voice_ = Audio::backend().Play(data, loop_, EffectiveGain(), startSeconds);
    if (voice_ < 0) return;
    state_ = State::Playing;
    if (paused_) Audio::backend().Pause(voice_);
    // Applies the filter right away rather than letting the voice start unfiltered.
    SyncVoices();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    paused_ = false;
    // The stored start position is used up by one Play: after SetTime(2) on a stopped source, the
    // first Play begins at 2 seconds and the following one at 0.
    float start = startTime_;
    startTime_ = 0;
    StartVoice(start);
}

// A new call replaces a countdown already running, and stops the current main voice immediately
// rather than when the delay ends.
void AudioSource::PlayDelayed(float delaySeconds) {
    if (delaySeconds <= 0) {
        Play();
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    StopMainVoice();
    paused_ = false;
    if (!clip_) {
        state_ = State::Stopped;
        return;
    }
    state_ = State::Scheduled;
    delay_ = delaySeconds;
}

// Does nothing when there is neither a main sound, a pending delay nor a one-shot. Since state_ is
// kept, UnPause can continue a voice or a countdown where it was.
void AudioSource::Pause() {
    if (paused_ || (state_ == State::Stopped && oneShots_.empty())) return;
    paused_ = true;
    if (voice_ >= 0) Audio::backend().Pause(voice_);
    for (auto& o : oneShots_) Audio::backend().Pause(o.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_ >= 0) Audio::backend().Resume(voice_);
    for (auto& o : oneShots_) Audio::backend().Resume(o.voice);
}

void AudioSource::Stop() {
    StopMainVoice();
    for (auto& o : oneShots_) Audio::backend().Stop(o.voice);
    oneShots_.clear();
    state_ = State::Stopped;
    paused_ = false;
    startTime_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource: PlayOneShot was called without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    auto data = DataOf(*clip);
    if (!data) return;
    float scale = std::max(0.f, volumeScale);
    int v = Audio::backend().Play(data, false, EffectiveGain() * scale, 0);
    // The scale is stored with the voice so that SyncVoices can recompute its gain when volume,
    // mute or distance change. state_ is not touched, so isPlaying does not report one-shots.
    if (v >= 0) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const { return !paused_ && state_ != State::Stopped; }

float AudioSource::time() const {
    // A paused voice is still in the Playing state, so its position also comes from the backend.
    if (state_ == State::Playing && voice_ >= 0) return static_cast<float>(Audio::backend().Position(voice_));
    if (state_ == State::Scheduled) return 0;
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.f, seconds);
    if (state_ == State::Playing && voice_ >= 0) Audio::backend().SetPosition(voice_, seconds);
    else startTime_ = seconds;
}

// Returns 1 for 2D sound or without a listener. The blend then mixes between 1 and the distance
// result: an attenuation of 0.25 at blend 0.5 gives 1 - 0.75 * 0.5 = 0.625.
float AudioSource::Attenuation() const {
    if (spatialBlend_ <= 0) return 1;
    AudioListener* listener = AudioListener::current();
    if (!listener) return 1;
    float d = glm::length(transform()->position() - listener->transform()->position());
    float att = 1;
    if (rolloffMode_ == AudioRolloffMode::Logarithmic) {
        // Past the maximum distance the gain stops falling instead of reaching zero. With a
        // minimum of 1 and a maximum of 500, distance 4 gives 0.25 and anything from 500 on gives
        // 0.002.
        float dist = std::min(d, maxDistance_);
        att = dist <= minDistance_ || dist <= 0 ? 1.f : minDistance_ / dist;
    } else {
        // Custom takes this linear branch too. With limits 1 and 5, distance 4 gives (5 - 4) / (5
        // - 1) = 0.25. Testing for maximum <= minimum first keeps the last division away from
        // zero.
        if (d <= minDistance_) att = 1;
        else if (d >= maxDistance_ || maxDistance_ <= minDistance_) att = 0;
        else att = (maxDistance_ - d) / (maxDistance_ - minDistance_);
    }
    return 1.f + (att - 1.f) * spatialBlend_;
}

float AudioSource::EffectiveGain() const {
    if (mute_) return 0;
    return volume_ * AudioListener::volume() * Attenuation();
}

void AudioSource::Advance(float dt) {
    if (state_ == State::Scheduled && !paused_) {
        delay_ -= dt;
        // The overshoot becomes the start position, so timing does not depend on frame length:
        // 0.010 s left and a 0.016 s frame start the clip 0.006 s in.
        if (delay_ <= 0) StartVoice(-delay_);
    } else if (state_ == State::Playing && !Audio::backend().IsActive(voice_)) {
        voice_ = -1;
        appliedCutoff_ = 0;
        state_ = State::Stopped;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& o) { return !Audio::backend().IsActive(o.voice); }),
                    oneShots_.end());
}

void AudioSource::SyncVoices() {
    if (voice_ < 0 && oneShots_.empty()) return;
    AudioBackend& b = Audio::backend();
    float gain = EffectiveGain();
    if (voice_ >= 0) b.SetGain(voice_, gain);
    for (auto& o : oneShots_) b.SetGain(o.voice, gain * o.scale);
    auto* filter = gameObject() ? gameObject()->GetComponent<AudioLowPassFilter>() : nullptr;
    // A cutoff of 0 stands for no filter, so a removed or disabled filter component clears the
    // effect through the same path.
    float cutoff = filter && filter->isActiveAndEnabled() ? filter->cutoffFrequency() : 0.f;
    if (cutoff != appliedCutoff_ && voice_ >= 0) {
        b.SetLowPass(voice_, cutoff, filter ? filter->lowpassResonanceQ() : 1.f);
        appliedCutoff_ = cutoff;
    }
    // One-shots have no remembered cutoff to compare with, so theirs is sent on each sync.
    for (auto& o : oneShots_) b.SetLowPass(o.voice, cutoff, filter ? filter->lowpassResonanceQ() : 1.f);
}

// Unlike Stop, this keeps a pending delay, the pause flag and the start position, so a scheduled
// play can still start later on whichever backend is current then.
void AudioSource::DropVoices() {
    if (voice_ >= 0) Audio::backend().Stop(voice_);
    for (auto& o : oneShots_) Audio::backend().Stop(o.voice);
    voice_ = -1;
    appliedCutoff_ = 0;
    oneShots_.clear();
    if (state_ == State::Playing) state_ = State::Stopped;
}

void AudioSource::OnEnable() {
    Audio::Register(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Also cancels a pending delay, so enabling the source again does not resume an old countdown.
    Stop();
    Audio::Unregister(this);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("mute", &AudioSource::mute_)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("minDistance", &AudioSource::minDistance_)
        .Field("maxDistance", &AudioSource::maxDistance_)
        .Field("rolloffMode", &AudioSource::rolloffMode_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER_COMPONENT(AudioSource, Component) { AudioSource::Reflect(t); }

}  // namespace engine
