/*
 * Keeps a table of silent voices whose positions move only in Update, so sources see sounds
 * progress, loop and end without an audio device. Calls with an unknown id are ignored or answered
 * with a neutral value, which lets a caller hold an id after its voice has ended. Ids count
 * upwards, so an old one does not come to mean a newer voice.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

int NullAudioBackend::Play(std::shared_ptr<const AudioData> data, bool loop, float gain, double startSeconds) {
    // Update reads the length through this pointer, so a voice without data is never stored.
    if (!data) return -1;
    Voice v;
    v.data = std::move(data);
    v.loop = loop;
    v.gain = gain;
    v.position = startSeconds < 0 ? 0 : startSeconds;
    int id = nextId_++;
    voices_[id] = std::move(v);
    return id;
}

void NullAudioBackend::Pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void NullAudioBackend::Resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

double NullAudioBackend::Position(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::SetPosition(int voice, double seconds) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.position = seconds < 0 ? 0 : seconds;
}

void NullAudioBackend::SetGain(int voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudioBackend::SetLoop(int voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void NullAudioBackend::SetLowPass(int voice, float cutoffHz, float) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.cutoff = cutoffHz;
}

void NullAudioBackend::Update(float unscaledDelta) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.position += unscaledDelta;
        const double length = v.data->length();
        if (v.position >= length) {
            // Empty data ends even when looping, since fmod by zero would give NaN.
            if (v.loop && length > 0) {
                v.position = std::fmod(v.position, length);
            } else {
                // erase already returns the next entry, so continue skips the increment below.
                it = voices_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

// -1 marks an unknown voice and stays distinct from a silent one at 0.
float NullAudioBackend::Gain(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.f : it->second.gain;
}

float NullAudioBackend::LowPassCutoff(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.f : it->second.cutoff;
}

std::vector<int> NullAudioBackend::ActiveVoices() const {
    std::vector<int> ids;
    for (const auto& [id, v] : voices_) ids.push_back(id);
    return ids;
}

bool NullAudioBackend::IsPaused(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

}  // namespace engine
