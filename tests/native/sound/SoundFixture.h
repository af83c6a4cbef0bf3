#pragma once
// A fresh engine on the null audio backend with a resource root of small generated clips
// (constant-level mono WAV files), and helpers to make the sound player.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "native/sound/YHSound2D.h"
#include "tests/support/EngineTest.h"

class SoundFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Audio::UseNullBackend();
        resourceRoot = dataDir / "res";
        std::filesystem::create_directories(resourceRoot);
        std::filesystem::copy_file(testsupport::AssetsDir() / "Resources" / "SettingAsset.json", resourceRoot / "SettingAsset.json");
        UseResourceRoot(resourceRoot);
    }

    // A clip of the given length under the resource root ("Audio/hit" -> Audio/hit.wav).
    void WriteClip(const std::string& path, double seconds) {
        engine::AudioData data;
        data.frequency = 8000;
        data.samples.assign(static_cast<std::size_t>(seconds * data.frequency), 0.25f);
        WriteFile(path + ".wav", engine::AudioClip::EncodeWav(data));
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        auto file = resourceRoot / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // The player on its own object, past its first frame (the sweep is scheduled).
    YHSound2D* CreatePlayer() {
        auto* player = engine::GameObject::Create("Root")->AddComponent<YHSound2D>();
        Step();
        return player;
    }

    static engine::NullAudioBackend& Backend() { return static_cast<engine::NullAudioBackend&>(engine::Audio::backend()); }

    static SoundBaseInfo Def(float volume = 1.f) {
        SoundBaseInfo info;
        info.Volume = volume;
        return info;
    }

    std::filesystem::path resourceRoot;
};
