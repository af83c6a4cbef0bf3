/*
 * Turns WAV and OGG bytes into interleaved float samples and wraps them in clips. Loading reads
 * the whole file, lets Decode choose a decoder from the leading bytes, and hands the result to
 * Adopt, which stores the shared samples and copies out their length, rate and channel count.
 * Unloading drops only the samples, so those copied values stay readable and LoadAudioData can
 * repeat the same path from the remembered file. A static initialiser registers the resource
 * loader.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Assembles little-endian bytes, so 44 AC 00 00 (hex) reads as 44100. The top byte is cast to
// unsigned first because a value of 0x80 or more shifted by 24 would run into the sign bit of an
// int.
std::uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool HasPrefix(const std::string& bytes, const char* magic) {
    std::size_t n = std::strlen(magic);
    return bytes.size() >= n && bytes.compare(0, n, magic) == 0;
}

// The content decides, not the file extension: Ogg data in a file named .wav still reaches the Ogg
// decoder. On failure error holds the reason, which callers put into their log line.
bool Decode(const std::string& bytes, AudioData& out, std::string& error) {
    if (HasPrefix(bytes, "RIFF")) return AudioClip::DecodeWav(bytes, out, error);
    if (HasPrefix(bytes, "OggS")) return AudioClip::DecodeOgg(bytes, out, error);
    error = "not a WAV or OGG file";
    return false;
}

// Constant-initialised, so it is already false when the initialiser below runs RegisterLoader
// during start-up.
bool registeredLoader = false;
[[maybe_unused]] const bool loaderAtStartup = (AudioClip::RegisterLoader(), true);

}  // namespace

const char* AudioDataLoadStateName(AudioDataLoadState state) {
    switch (state) {
        case AudioDataLoadState::Unloaded: return "Unloaded";
        case AudioDataLoadState::Loading: return "Loading";
        case AudioDataLoadState::Loaded: return "Loaded";
        case AudioDataLoadState::Failed: return "Failed";
    }
    return "Unloaded";
}

bool AudioClip::DecodeWav(const std::string& bytes, AudioData& out, std::string& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    // Zero for format and null for pcm mean "chunk not seen yet"; both are tested after the walk,
    // so the two chunks may come in either order.
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* pcm = nullptr;
    std::size_t pcmSize = 0;
    std::size_t pos = 12;
    // Each pass needs a full 8-byte chunk header. This condition also keeps size - body from
    // wrapping below zero.
    while (pos + 8 <= size) {
        const unsigned char* chunk = b + pos;
        std::size_t chunkSize = ReadU32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) { error = "WAV format chunk is short"; return false; }
            format = ReadU16(b + body);
            channels = ReadU16(b + body + 2);
            rate = static_cast<int>(ReadU32(b + body + 4));
            bits = ReadU16(b + body + 14);
            // The extensible tag is only a wrapper: the real encoding is in the first two bytes of
            // the sub-format, 24 bytes into the chunk.
            if (format == 0xFFFE && chunkSize >= 26 && available >= 26) format = ReadU16(b + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = b + body;
            pcmSize = chunkSize < available ? chunkSize : available;  // a truncated file keeps what is there
        }
        // A chunk that claims more bytes than remain must be the last one, so the walk ends here
        // before the oversized length is added to pos.
        if (chunkSize > available) break;
        // RIFF chunks are padded to an even length: a 5-byte body starting at 20 puts the next
        // header at 26, not 25.
        pos = body + chunkSize + (chunkSize & 1);
    }
    if (!format) { error = "WAV file has no format chunk"; return false; }
    if (!pcm) { error = "WAV file has no data chunk"; return false; }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) { error = "WAV file has an unusable channel count or rate"; return false; }
    const bool isFloat = format == 3;
    // Accepts format 1 (integer PCM) at 8, 16, 24 or 32 bits and format 3 (float) at 32 or 64.
    // This also guarantees that bytesPerSample below is not zero.
    if (!(format == 1 || isFloat) || (isFloat && bits != 32 && bits != 64) || (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "WAV encoding is not supported (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // Integer division drops a partial sample and then a partial frame. With 11 bytes of 16-bit
    // stereo, 11 / 2 = 5 samples, 5 / 2 = 2 frames, and 2 * 2 = 4 samples are kept.
    const std::size_t count = pcmSize / bytesPerSample / channels * channels;
    out.channels = channels;
    out.frequency = rate;
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = pcm + i * bytesPerSample;
        float v = 0;
        if (isFloat && bits == 32) { std::memcpy(&v, s, 4); }
        else if (isFloat) { double d; std::memcpy(&d, s, 8); v = static_cast<float>(d); }
        else if (bits == 8) v = (static_cast<int>(s[0]) - 128) / 128.f;
        else if (bits == 16) v = static_cast<std::int16_t>(ReadU16(s)) / 32768.f;
        else if (bits == 24) v = static_cast<float>(static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<std::uint32_t>(s[2]) << 24)) / 2147483648.0);
        else v = static_cast<float>(static_cast<std::int32_t>(ReadU32(s)) / 2147483648.0);
        if (!(v == v)) v = 0;  // NaN in a float file
        out.samples[i] = v < -1 ? -1 : (v > 1 ? 1 : v);
    }
    return true;
}

// stb_vorbis allocates the 16-bit buffer and leaves it to the caller, so both the failure and the
// success path free it. The returned count is per channel, hence the multiplication when samples
// is sized.
bool AudioClip::DecodeOgg(const std::string& bytes, AudioData& out, std::string& error) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
        std::free(decoded);
        error = "not a readable OGG Vorbis file";
        return false;
    }
    out.channels = channels;
    out.frequency = rate;
    out.samples.resize(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = decoded[i] / 32768.f;
    std::free(decoded);
    return true;
}

// Writes a 44-byte header and then the samples. The RIFF size leaves out its own first 8 bytes:
// 100 stereo frames make 400 data bytes, a size field of 436 and 444 bytes in total.
std::string AudioClip::EncodeWav(const AudioData& data) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    auto u32 = [&out](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](std::uint16_t v) { out.push_back(static_cast<char>(v & 0xFF)); out.push_back(static_cast<char>(v >> 8)); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(data.channels));
    u32(static_cast<std::uint32_t>(data.frequency));
    u32(static_cast<std::uint32_t>(data.frequency * data.channels * 2));
    u16(static_cast<std::uint16_t>(data.channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : data.samples) {
        float c = s < -1 ? -1 : (s > 1 ? 1 : s);
        // Scaling by 32767 keeps +1 inside the 16-bit range, where 32768 would not fit. DecodeWav
        // divides by 32768, so a round trip brings 1.0 back as about 0.99997.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(c * 32767.f)));
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, const std::string& name) {
    std::string bytes, error;
    AudioData data;
    if (!ReadFile(file, bytes)) {
        Debug::LogError("AudioClip: cannot read " + file.string());
        return nullptr;
    }
    if (!Decode(bytes, data, error)) {
        Debug::LogError("AudioClip: " + file.string() + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    clip->file_ = file;
    clip->Adopt(std::make_shared<const AudioData>(std::move(data)));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, AudioData data) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(name);
    clip->Adopt(std::make_shared<const AudioData>(std::move(data)));
    return clip;
}

// Shared by first load and reload; data must not be null. The values are read through data_
// because the parameter has been moved from by then.
void AudioClip::Adopt(std::shared_ptr<const AudioData> data) {
    data_ = std::move(data);
    channels_ = data_->channels;
    frequency_ = data_->frequency;
    frames_ = data_->frames();
    length_ = static_cast<float>(data_->length());
    loadState_ = AudioDataLoadState::Loaded;
}

// Runs to completion on the calling thread. A call after a failure tries the file again, since
// only data_ is checked at the top.
bool AudioClip::LoadAudioData() {
    if (data_) return true;
    if (file_.empty()) {
        loadState_ = AudioDataLoadState::Failed;
        Debug::LogError("AudioClip: " + name() + " was made in code and cannot be reloaded");
        return false;
    }
    loadState_ = AudioDataLoadState::Loading;
    std::string bytes, error;
    AudioData data;
    if (!ReadFile(file_, bytes) || !Decode(bytes, data, error)) {
        loadState_ = AudioDataLoadState::Failed;
        // An empty error means ReadFile failed, because Decode was then never reached.
        Debug::LogError("AudioClip: cannot load the data of " + file_.string() + (error.empty() ? "" : ": " + error));
        return false;
    }
    Adopt(std::make_shared<const AudioData>(std::move(data)));
    return true;
}

// Also turns Failed back into Unloaded, which lets AudioSource::DataOf try the file again on the
// next play.
bool AudioClip::UnloadAudioData() {
    data_.reset();
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
}

// The flag makes repeated calls harmless. The clip takes the part of the resource path after the
// last slash as its name, so "sfx/door" becomes "door".
void AudioClip::RegisterLoader() {
    if (registeredLoader) return;
    registeredLoader = true;
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::filesystem::path& file, const std::string& resourcePath) {
        auto slash = resourcePath.find_last_of('/');
        return LoadFile(file, slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
    });
}

}  // namespace engine
