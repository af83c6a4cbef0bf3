#pragma once
// Where voices sound. The engine's sources drive a backend through voice ids; the backend
// owns the playback position of each voice. Main thread only.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // Starts the data at startSeconds; returns a voice id (>= 0) or -1 when it cannot play.
    virtual int Play(std::shared_ptr<const AudioData> data, bool loop, float gain, double startSeconds) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    // True until the voice ends or is stopped; a paused voice still counts.
    virtual bool IsActive(int voice) const = 0;
    // Seconds into the data.
    virtual double Position(int voice) const = 0;
    virtual void SetPosition(int voice, double seconds) = 0;
    // Linear gain, 0 .. 1.
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    // Low-pass cutoff in Hz and resonance; a cutoff <= 0 removes the filter.
    virtual void SetLowPass(int voice, float cutoffHz, float resonance) = 0;
    // Once a frame with the frame's unscaled time, before the sources look at their voices.
    virtual void Update(float unscaledDelta) = 0;
};

}  // namespace engine
