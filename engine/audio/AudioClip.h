#pragma once
// A sound asset. The decoded samples live in AudioData, shared with every voice that plays
// them, so unloading a clip never cuts a voice that is still sounding: the voice keeps its
// own reference until it ends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"

namespace engine {

// Decoded PCM: interleaved floats in [-1, 1].
struct AudioData {
    std::vector<float> samples;
    int channels = 1;
    int frequency = 44100;  // frames per second

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

enum class AudioDataLoadState {
    Unloaded = 0,  // no samples in memory (never loaded, or unloaded)
    Loading = 1,   // a load was asked for and has not finished
    Loaded = 2,    // samples are in memory
    Failed = 3,    // the file could not be read or decoded
};

const char* AudioDataLoadStateName(AudioDataLoadState state);

class AudioClip : public Asset {
public:
    // Decodes a WAV or OGG file; null (and one logged line) when the file is not audio.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, const std::string& name);
    // A clip made in code (tools, tests). Its data cannot be reloaded once unloaded.
    static std::shared_ptr<AudioClip> Create(const std::string& name, AudioData data);

    // Decoders shared with the tools: false and a reason in error when the bytes are not audio.
    static bool DecodeWav(const std::string& bytes, AudioData& out, std::string& error);
    static bool DecodeOgg(const std::string& bytes, AudioData& out, std::string& error);
    // A 16-bit PCM WAV image of the data.
    static std::string EncodeWav(const AudioData& data);

    // Seconds; known even while the data is unloaded.
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(frames_); }
    AudioDataLoadState loadState() const { return loadState_; }

    // Reads the file again when the data was unloaded; true when the data is in memory.
    bool LoadAudioData();
    // Frees the samples; voices playing them keep their own reference until they end.
    bool UnloadAudioData();
    // The samples, or null while unloaded.
    std::shared_ptr<const AudioData> data() const { return data_; }

    // Registers the .wav and .ogg loaders with Resources (done once at start-up as well).
    static void RegisterLoader();

private:
    void Adopt(std::shared_ptr<const AudioData> data);

    std::filesystem::path file_;
    std::shared_ptr<const AudioData> data_;
    float length_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::size_t frames_ = 0;
    AudioDataLoadState loadState_ = AudioDataLoadState::Unloaded;
};

}  // namespace engine
