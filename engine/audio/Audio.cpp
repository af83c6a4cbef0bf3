#include "engine/audio/Audio.h"

#include <algorithm>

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
    std::vector<AudioSource*> sources;
    int advanceToken = -1;
    int syncToken = -1;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

AudioBackend& Audio::backend() {
    auto& s = S();
    if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
    return *s.backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    auto& s = S();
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

const std::vector<AudioSource*>& Audio::sources() { return S().sources; }

void Audio::Register(AudioSource* source) {
    auto& s = S();
    if (std::find(s.sources.begin(), s.sources.end(), source) != s.sources.end()) return;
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
    s.sources.erase(std::remove(s.sources.begin(), s.sources.end(), source), s.sources.end());
    if (s.sources.empty() && s.advanceToken >= 0) {
        Engine::RemoveSystem(s.advanceToken);
        Engine::RemoveSystem(s.syncToken);
        s.advanceToken = s.syncToken = -1;
    }
}

void Audio::Advance() {
    backend().Update(Time::unscaledDeltaTime());
    auto snapshot = S().sources;
    for (AudioSource* src : snapshot) {
        if (std::find(S().sources.begin(), S().sources.end(), src) != S().sources.end()) src->Advance(Time::unscaledDeltaTime());
    }
}

void Audio::Sync() {
    for (AudioSource* src : S().sources) src->SyncVoices();
}

}  // namespace engine
