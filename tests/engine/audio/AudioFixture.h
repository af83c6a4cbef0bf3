/*
 * Supplies audio tests with generated tones, sources and a way to look inside the backend's
 * voices. Set-up lets the engine start first, then installs the null backend and puts the master
 * volume back to 1, so no test inherits another's level.
 */
#pragma once
// The null audio backend, fresh per test, with helpers to make clips and sources.
#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace audiotest {

// A sine tone, mono.
inline engine::AudioData Tone(float seconds, float hz = 440, int rate = 8000) {
    engine::AudioData d;
    d.frequency = rate;
    d.channels = 1;
    // The cast drops any part of a sample: 0.2 s at 8000 Hz gives 1600.
    d.samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = 0.5f * std::sin(2 * 3.14159265f * hz * i / rate);
    return d;
}

class AudioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Audio::UseNullBackend();
        engine::AudioListener::SetVolume(1);
    }

    // The cast is unchecked, so call this only while the null backend is the installed one.
    engine::NullAudioBackend& backend() { return static_cast<engine::NullAudioBackend&>(engine::Audio::backend()); }

    engine::AudioSource* Source(const std::string& name = "Source") {
        auto* s = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        // Off, so that a source stays silent until the test calls Play.
        s->SetPlayOnAwake(false);
        return s;
    }

    std::shared_ptr<engine::AudioClip> Clip(float seconds, const std::string& name = "clip") {
        return engine::AudioClip::Create(name, Tone(seconds));
    }
};

}  // namespace audiotest
