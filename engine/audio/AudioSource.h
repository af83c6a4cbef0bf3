#pragma once
// A sound emitter on an object: one clip with play, delayed play, pause and stop, plus
// fire-and-forget one-shots. Playback advances with unscaled frame time (see Audio).
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // 0 = plain 2D, 1 = fully attenuated by distance to the listener.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }

    void Play();
    // Starts after delaySeconds of unscaled time; counts as playing meanwhile.
    void PlayDelayed(float delaySeconds);
    void Pause();
    void UnPause();
    void Stop();
    // Plays the clip once on its own voice at volume x volumeScale; Stop and Pause reach it,
    // nothing else does.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);

    // Playing or waiting out a delay, and not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (the start position when stopped).
    float time() const;
    void SetTime(float seconds);
    int activeOneShots() const { return static_cast<int>(oneShots_.size()); }
    // The gain the backend gets: volume, mute, the listener's master volume and distance.
    float EffectiveGain() const;
    // The backend's voice of the clip, -1 when there is none.
    int voice() const { return voice_; }

    static void Reflect(TypeBuilder<AudioSource>& t);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    enum class State { Stopped, Scheduled, Playing };
    struct OneShot {
        int voice;
        float scale;
    };
    void StartVoice(double startSeconds);
    void StopMainVoice();
    void Advance(float dt);
    void SyncVoices();
    void DropVoices();
    float Attenuation() const;
    static std::shared_ptr<const AudioData> DataOf(AudioClip& clip);

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;

    State state_ = State::Stopped;
    bool paused_ = false;
    float delay_ = 0;
    float startTime_ = 0;
    int voice_ = -1;
    float appliedCutoff_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
