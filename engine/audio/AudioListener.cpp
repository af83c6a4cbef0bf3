/*
 * Keeps the enabled listeners in the order they were enabled, with the front one as current, and
 * pushes master volume changes to the voices of registered sources.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
void Forget(AudioListener* l) {
    auto& v = Listeners();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

// Leaving the list here as well keeps current() from returning a destroyed listener.
AudioListener::~AudioListener() { Forget(this); }

void AudioListener::SetVolume(float volume) {
    // Stored before the loop because EffectiveGain reads it back.
    volume_ = std::clamp(volume, 0.f, 1.f);
    for (AudioSource* s : Audio::sources()) {
        if (s->voice() >= 0) Audio::backend().SetGain(s->voice(), s->EffectiveGain());
    }
}

AudioListener* AudioListener::current() { return Listeners().empty() ? nullptr : Listeners().front(); }

void AudioListener::OnEnable() {
    // The search keeps a listener from being listed twice.
    if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end()) Listeners().push_back(this);
}

void AudioListener::OnDisable() { Forget(this); }

ENGINE_REGISTER_COMPONENT(AudioListener, Component) {}

}  // namespace engine
