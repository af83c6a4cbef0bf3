/*
 * Runs the play clock of a particle effect and registers its fields. Update moves the clock while
 * the system plays; the renderer works out every particle from that clock, so pausing it freezes
 * the picture.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void ParticleSystem::Play() {
    // Resumes after Pause, but restarts from 0 after Stop or when already playing.
    if (!paused_) time_ = 0;
    playing_ = true;
    paused_ = false;
    started_ = true;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    paused_ = false;
    started_ = true;
    if (!withChildren || !gameObject()) return;
    // Passes false because this loop already visits the systems below.
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
        if (p != this) p->Stop(false);
    }
}

void ParticleSystem::Start() {
    // An earlier Play or Stop call wins over playOnAwake.
    if (playOnAwake && !started_) Play();
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    time_ += Time::deltaTime() * simulationSpeed;
    if (time_ < duration) return;
    // Keeps the overshoot: 5.2 with a duration of 5 goes on at 0.2. A duration of 0 or less stops
    // even a looping system.
    if (loop && duration > 0) time_ = std::fmod(time_, duration);
    else playing_ = false;
}

ENGINE_REGISTER_COMPONENT_AS(ParticleSystem, Component, "ParticleSystem") {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed);
}

}  // namespace engine
