#include "engine/audio/Audio.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct State {
    std::unique_ptr<AudioBackend> backend;
    // Enable order; a source that leaves is nulled (constant time) and the holes are closed
    // before anyone outside sees the list.
    std::vector<AudioSource*> sources;
    std::unordered_map<const AudioSource*, std::size_t> slots;
    std::size_t holes = 0;
    int advanceToken = -1;
    int syncToken = -1;
};
State& S() {
    static State state;
    return state;
}

void Compact(State& s) {
    if (s.holes == 0) return;
    std::size_t out = 0;
    for (AudioSource* src : s.sources) {
        if (!src) continue;
        s.slots[src] = out;
        s.sources[out++] = src;
    }
    s.sources.resize(out);
    s.holes = 0;
}
}  // namespace

AudioBackend& Audio::backend() {
    auto& s = S();
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    auto& s = S();
    Compact(s);
    for (AudioSource* src : s.sources) src->DropVoices();
    // Quiet: opening a device says once whether sound is on; the null backend that closes
    // it at exit has nothing to tell.
    s.backend = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

bool Audio::UseSdlBackend() {
    auto sdl = SdlAudioBackend::Open();
    if (!sdl) return false;
    SetBackend(std::move(sdl));
    return true;
}

void Audio::UseNullBackend() { SetBackend(std::make_unique<NullAudioBackend>()); }

const std::vector<AudioSource*>& Audio::sources() {
    Compact(S());
    return S().sources;
}

void Audio::Register(AudioSource* source) {
    auto& s = S();
    if (s.slots.count(source)) return;
    s.slots.emplace(source, s.sources.size());
    s.sources.push_back(source);
    if (s.advanceToken < 0) {
        // Voices advance before Update, so a sound started during a frame's Update counts
        // its time from the next frame on; gains follow after LateUpdate, when positions,
        // volumes set by tweens and the listener have settled.
        s.advanceToken = Engine::AddSystem(FrameOrder::AudioAdvance, &Audio::Advance);
        s.syncToken = Engine::AddSystem(FrameOrder::AudioSync, &Audio::Sync);
    }
}

void Audio::Unregister(AudioSource* source) {
    auto& s = S();
    auto it = s.slots.find(source);
    if (it == s.slots.end()) return;
    s.sources[it->second] = nullptr;
    s.slots.erase(it);
    ++s.holes;
    if (s.slots.empty() && s.advanceToken >= 0) {
        Engine::RemoveSystem(s.advanceToken);
        Engine::RemoveSystem(s.syncToken);
        s.advanceToken = s.syncToken = -1;
    }
}

void Audio::Advance() {
    backend().Update(Time::unscaledDeltaTime());
    auto& s = S();
    Compact(s);
    // Sources that leave during the pass are nulled and skipped; those that join wait.
    const std::size_t count = s.sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (AudioSource* src = s.sources[i]) src->Advance(Time::unscaledDeltaTime());
    }
}

void Audio::Sync() {
    auto& s = S();
    const std::size_t count = s.sources.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (AudioSource* src = s.sources[i]) src->SyncVoices();
    }
    Compact(s);
}

}  // namespace engine
