#pragma once
// The audio service: which backend sounds, and the per-frame step of every source.
// Sources advance with the engine's unscaled frame time (sound does not slow down with
// the time scale). Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;

class Audio {
public:
    // The null backend until another is installed.
    static AudioBackend& backend();
    // Stops every voice of the old backend (their sources read as stopped) and installs b.
    static void SetBackend(std::unique_ptr<AudioBackend> b);
    // Installs the SDL2_mixer backend (dummy driver when no device opens); false when even
    // that fails, and the current backend stays.
    static bool UseSdlBackend();
    static void UseNullBackend();

    // Sources that are enabled on active objects, in the order they were enabled.
    static const std::vector<AudioSource*>& sources();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void Advance();
    static void Sync();
};

}  // namespace engine
