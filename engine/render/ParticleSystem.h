#pragma once
// A particle effect as plain values: what it emits and whether it is playing. Nothing is
// simulated per particle; the renderer draws from these values and the play clock.
// The clock runs on scaled time; a non-looping system stops after its duration.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float emissionRate = 10;  // particles per second
    int maxParticles = 1000;
    float simulationSpeed = 1;

    void Play();
    void Pause();
    // Stops emitting; withChildren also stops particle systems under this object.
    void Stop(bool withChildren = true);
    void Clear() { time_ = 0; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    void Start() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
    float time_ = 0;
};

}  // namespace engine
