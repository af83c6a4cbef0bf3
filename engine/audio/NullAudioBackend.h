#pragma once
// A silent backend whose voices advance with the engine's unscaled frame time, so tests
// can ask what is sounding after a number of frames. The default backend.
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    int Play(std::shared_ptr<const AudioData> data, bool loop, float gain, double startSeconds) override;
    void Stop(int voice) override { voices_.erase(voice); }
    void Pause(int voice) override;
    void Resume(int voice) override;
    bool IsActive(int voice) const override { return voices_.count(voice) != 0; }
    double Position(int voice) const override;
    void SetPosition(int voice, double seconds) override;
    void SetGain(int voice, float gain) override;
    void SetLoop(int voice, bool loop) override;
    void SetLowPass(int voice, float cutoffHz, float resonance) override;
    void Update(float unscaledDelta) override;

    // What a voice would sound like: for tests and meters. -1 for an unknown voice.
    float Gain(int voice) const;
    float LowPassCutoff(int voice) const;
    bool IsPaused(int voice) const;
    int ActiveVoiceCount() const { return static_cast<int>(voices_.size()); }
    std::vector<int> ActiveVoices() const;

private:
    struct Voice {
        std::shared_ptr<const AudioData> data;
        bool loop = false;
        bool paused = false;
        float gain = 1;
        float cutoff = 0;
        double position = 0;
    };
    std::map<int, Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine
