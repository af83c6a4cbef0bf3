#pragma once
// Where the game hears from, and the master volume of everything that sounds.
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    // Master volume, 0 .. 1; applies to every source at once.
    static float volume() { return volume_; }
    static void SetVolume(float volume);
    // The first enabled listener on an active object, or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume_ = 1;
};

}  // namespace engine
