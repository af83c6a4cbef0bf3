/*
 * Checks that sound files decode, load by resource path and can be unloaded and loaded again, and
 * that AudioSource components built from JSON content pick up their clips. WAV images are put
 * together in memory with known samples, so the decoded values can be compared directly. Other
 * tests write files below the fixture's data folder, or use the sounds made by the build. A clip
 * keeps its name and length when its data is unloaded, and a voice that is already playing is not
 * cut off.
 */
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/scene/Content.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioData;
using engine::AudioDataLoadState;
using engine::GameObject;

class AudioClipTest : public audiotest::AudioTest {
protected:
    void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes unchanged. The stream is a temporary, so the file is closed
        // when the statement ends and can be loaded right after.
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

// A WAV image with the given format tag, bits and raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string out;
    // WAV numbers are little-endian, so the lowest byte goes first.
    auto u32 = [&out](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](std::uint16_t v) { out.push_back(static_cast<char>(v & 0xFF)); out.push_back(static_cast<char>(v >> 8)); };
    out += "RIFF";
    // The size that follows "RIFF" leaves out the first 8 bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, plus the samples.
    u32(static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(static_cast<std::uint16_t>(format));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame over all channels. 16-bit stereo at 22050 gives 88200
    // and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    out += "data";
    u32(static_cast<std::uint32_t>(data.size()));
    return out + data;
}

TEST_F(AudioClipTest, DecodesTheWavEncodingsAndRefusesOtherBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int channels;
        std::size_t samples;
        float first;
    };
    // The length is given because the first byte is zero and would end the string. 0x4000 is
    // 16384, and 16384 / 32768 = 0.5.
    const std::string s16("\x00\x40\x00\xC0", 4);  // +0.5, -0.5
    const float half = 0.5f;
    // Room for two floats: the first becomes 0.5 below and the second stays 0.
    std::string f32(8, '\0');
    std::memcpy(&f32[0], &half, 4);
    // The sample count runs over all channels, so four bytes of 16-bit stereo make 2. 8-bit data
    // is unsigned around 128: 0xC0 is 192, and (192 - 128) / 128 = 0.5. The cut-off file keeps 2
    // of its 4 data bytes after the 44-byte header and still yields one sample. Cutting at 36
    // removes the data chunk with its header.
    const Case cases[] = {
        {"8-bit", Wav(1, 1, 8000, 8, std::string("\xC0\x40", 2)), true, 1, 2, 0.5f},
        {"16-bit stereo", Wav(1, 2, 22050, 16, s16), true, 2, 2, 0.5f},
        {"24-bit", Wav(1, 1, 8000, 24, std::string("\x00\x00\x40", 3)), true, 1, 1, 0.5f},
        {"float", Wav(3, 1, 8000, 32, f32), true, 1, 2, 0.5f},
        {"data chunk longer than the file", Wav(1, 1, 8000, 16, s16).substr(0, 44 + 2), true, 1, 1, 0.5f},
        {"compressed", Wav(2, 1, 8000, 4, s16), false, 0, 0, 0},
        {"no data chunk", Wav(1, 1, 8000, 16, "").substr(0, 36), false, 0, 0, 0},
        {"zero channels", Wav(1, 0, 8000, 16, s16), false, 0, 0, 0},
        {"short header", std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 16), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AudioData data;
        std::string error;
        EXPECT_EQ(AudioClip::DecodeWav(c.bytes, data, error), c.ok) << c.what << ": " << error;
        // A refused file must say why. The checks below are skipped for it, as there is no first
        // sample to read.
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(data.channels, c.channels) << c.what;
        EXPECT_EQ(data.samples.size(), c.samples) << c.what;
        // The tolerance leaves room for small differences in how integers are scaled to floats.
        EXPECT_NEAR(data.samples[0], c.first, 1e-2) << c.what;
    }
    AudioData data;
    std::string error;
    // Begins with the Ogg capture pattern but has no stream behind it, so the first four bytes
    // alone must not be enough.
    EXPECT_FALSE(AudioClip::DecodeOgg("OggS but not really", data, error));
}

TEST_F(AudioClipTest, ClipsLoadByResourcePathAndBadFilesLeaveNothing) {
    auto root = dataDir / "Resources";
    Write(root / "Audio" / "English" / "hello.wav", AudioClip::EncodeWav(audiotest::Tone(0.25f)));
    Write(root / "Audio" / "noise.wav", "this is no sound at all");
    UseResourceRoot(root);

    // The path has no extension, and the clip is named after its last part.
    auto clip = engine::Resources::Load<AudioClip>("Audio/English/hello");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hello");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);

    EXPECT_EQ(engine::Resources::Load<AudioClip>("Audio/noise"), nullptr);
    EXPECT_EQ(logs.Count("noise.wav"), 1) << logs.Dump();
    EXPECT_EQ(engine::Resources::Load<AudioClip>("Audio/missing"), nullptr);

    // Unloading keeps what is known about the clip; the data comes back from the file.
    EXPECT_TRUE(clip->UnloadAudioData());
    // After unloading, data is null while length still answers, so code that reads samples has to
    // check the state or load first.
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_EQ(clip->data(), nullptr);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3);
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);

    // A source asked to play an unloaded clip loads it first.
    clip->UnloadAudioData();
    auto* source = Source();
    source->SetClip(clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
}

TEST_F(AudioClipTest, UnloadingWhileAVoicePlaysDoesNotCutIt) {
    auto clip = Clip(1.0f);
    auto* a = Source("A");
    a->SetClip(clip);
    a->Play();
    StepSeconds(0.2f);
    // The voice started before the unload and plays on: 0.2 s before and 0.3 s after add up to the
    // 0.5 s checked below.
    clip->UnloadAudioData();
    StepSeconds(0.3f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 0.5f, 1e-3);
    // A clip made in code has no file to come back from.
    EXPECT_FALSE(clip->LoadAudioData());
    // The failed attempt leaves the clip in Failed, not in Unloaded.
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
}

TEST_F(AudioClipTest, TheBuildMakesEverySoundTheGameNames) {
    // The clips are made in the build tree, which Resources searches after assets/Resources.
    for (const char* name : {"bg", "button", "win", "lose", "hit", "glass", "item", "gold", "cheer", "bike", "car", "throw", "good", "bad"}) {
        auto clip = engine::Resources::Load<AudioClip>(std::string("Audio/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LT(clip->length(), 10.f) << name;
        float peak = 0;
        // Takes the absolute value, since a wave swings below zero as well. A peak above 1 would
        // lie outside the sample range, and one near 0 would be silence.
        for (float s : clip->data()->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LE(peak, 1.f) << name;
    }
    // At least the 14 names above; further sounds in the folder are allowed.
    EXPECT_GE(engine::Resources::LoadAll("Audio", typeid(AudioClip)).size(), 14u);
}

}  // namespace

namespace {

class AudioContentTest : public audiotest::AudioTest {};

TEST_F(AudioContentTest, SourcesFromContentTakeClipsByPathAndMissingOnesStayEmpty) {
    const engine::Json object = engine::Json::parse(R"({
      "name": "Speaker",
      "components": [ { "type": "AudioSource", "fields": { "clip": "Audio/bg", "loop": true, "volume": 0.5, "playOnAwake": true } },
                      { "type": "AudioLowPassFilter", "fields": { "cutoffFrequency": 800 } } ],
      "children": [ { "name": "Broken", "components": [ { "type": "AudioSource", "fields": { "clip": "Audio/nothing" } } ] } ]
    })");
    GameObject* go = engine::Content::InstantiateJson(object, "speaker", nullptr);
    ASSERT_NE(go, nullptr);
    auto* music = go->GetComponent<engine::AudioSource>();
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name(), "bg");
    EXPECT_TRUE(music->loop());
    // True before any frame is stepped: playOnAwake starts the source while the content is being
    // built.
    EXPECT_TRUE(music->isPlaying()) << "plays on awake";
    // One frame is run before the backend is asked for the voice's gain and low-pass cutoff.
    Step();
    EXPECT_NEAR(backend().Gain(music->voice()), 0.5f, 1e-5);
    EXPECT_EQ(backend().LowPassCutoff(music->voice()), 800.f);

    // The child is still created with its AudioSource although the clip was not found. It has no
    // clip, does not play, and the path is logged once.
    auto* broken = go->transform()->Find("Broken")->gameObject()->GetComponent<engine::AudioSource>();
    EXPECT_EQ(broken->clip(), nullptr);
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_EQ(logs.Count("Audio/nothing"), 1) << logs.Dump();
}

}  // namespace
