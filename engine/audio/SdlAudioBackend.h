#pragma once
// Real output through SDL2_mixer. When no sound device opens, SDL's dummy driver is used
// so the game still runs (silently, in real time). Voices are mixer channels; the data is
// converted to the device format once per decoded clip and shared by its voices.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/LowPassFilter.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Null (and a logged error) when not even the dummy driver opens.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;

    const char* Name() const override { return "sdl"; }
    int Play(std::shared_ptr<const AudioData> data, bool loop, float gain, double startSeconds) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    bool IsActive(int voice) const override;
    double Position(int voice) const override;
    void SetPosition(int voice, double seconds) override;
    void SetGain(int voice, float gain) override;
    void SetLoop(int voice, bool loop) override;
    void SetLowPass(int voice, float cutoffHz, float resonance) override;
    void Update(float unscaledDelta) override;

    // The name of the SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const char* driverName() const;
    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }

    // Observes the final mix (interleaved floats, device channels) on the audio thread.
    using OutputTap = std::function<void(const float* samples, int frames, int channels)>;
    void SetOutputTap(OutputTap tap);

private:
    SdlAudioBackend() = default;
    struct Voice;
    struct Converted;
    std::shared_ptr<Converted> Convert(const std::shared_ptr<const AudioData>& data);
    bool Start(Voice& v, double startSeconds);
    void Release(Voice& v);
    bool ChannelIsOurs(const Voice& v) const;
    static void PostMix(void* self, unsigned char* stream, int len);
    static void Effect(int channel, void* stream, int len, void* state);

    int frequency_ = 44100;
    int channels_ = 2;
    bool floatFormat_ = true;
    std::map<int, std::unique_ptr<Voice>> voices_;
    std::map<const AudioData*, std::pair<std::weak_ptr<const AudioData>, std::shared_ptr<Converted>>> converted_;
    int nextId_ = 1;
    std::mutex tapMutex_;
    OutputTap tap_;
};

}  // namespace engine
