#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Random.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

// Collects the mixer's output (first channel) from the audio thread.
class Capture {
public:
    void Add(const float* samples, int frames, int channels) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int f = 0; f < frames; ++f) samples_.push_back(samples[f * channels]);
        changed_.notify_all();
    }
    // Waits for the audio thread to produce frames more; the dummy driver mixes in real
    // time, so this takes about frames / rate seconds. Empty on time-out.
    std::vector<float> Next(std::size_t frames) {
        std::unique_lock<std::mutex> lock(mutex_);
        samples_.clear();
        bool got = changed_.wait_for(lock, std::chrono::seconds(10), [&] { return samples_.size() >= frames; });
        return got ? std::vector<float>(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(frames)) : std::vector<float>{};
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<float> samples_;
};

// Energy of the sample-to-sample differences over the signal's energy: about 2 for white
// noise, near 0 for a signal without high frequencies.
double HighFrequencyShare(const std::vector<float>& s) {
    double diff = 0, total = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        diff += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        total += s[i] * s[i];
    }
    return total > 0 ? diff / total : 0;
}

class SdlBackendTest : public audiotest::AudioTest {
protected:
    void TearDown() override {
        engine::Audio::UseNullBackend();  // closes the device
        AudioTest::TearDown();
    }
};

TEST_F(SdlBackendTest, OpeningAndClosingSaysOnceWhetherSoundIsOn) {
    ASSERT_TRUE(engine::Audio::UseSdlBackend()) << logs.Dump();
    engine::Audio::UseNullBackend();
    EXPECT_EQ(logs.Count("Audio:"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count("Audio: sound "), 1) << logs.Dump();
    EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
}

TEST_F(SdlBackendTest, LowPassFilterTakesTheHighFrequenciesOut) {
    auto sdl = engine::SdlAudioBackend::Open();
    ASSERT_NE(sdl, nullptr) << logs.Dump();
    engine::SdlAudioBackend* backend = sdl.get();
    Capture capture;
    backend->SetOutputTap([&](const float* s, int frames, int channels) { capture.Add(s, frames, channels); });
    engine::Audio::SetBackend(std::move(sdl));
    const int rate = backend->deviceFrequency();

    engine::AudioData noise;
    noise.frequency = rate;
    noise.samples.resize(static_cast<std::size_t>(rate));  // 1 s, longer than both captures
    for (float& s : noise.samples) s = engine::Random::Range(-0.5f, 0.5f);
    auto clip = engine::AudioClip::Create("noise", noise);

    auto* source = Source();
    source->SetClip(clip);
    source->Play();
    const std::size_t window = static_cast<std::size_t>(rate / 8);
    capture.Next(2048);  // let the first mixed blocks go by
    std::vector<float> plain = capture.Next(window);
    ASSERT_EQ(plain.size(), window) << "the audio thread produced no output";
    source->Stop();

    auto* filter = source->gameObject()->AddComponent<engine::AudioLowPassFilter>();
    filter->SetCutoffFrequency(500);
    source->Play();
    capture.Next(2048);
    std::vector<float> filtered = capture.Next(window);
    ASSERT_EQ(filtered.size(), window);
    source->Stop();

    double before = HighFrequencyShare(plain), after = HighFrequencyShare(filtered);
    EXPECT_GT(before, 1.0) << "white noise reaches the output";
    EXPECT_LT(after, before * 0.05) << "before " << before << ", after " << after;
}

}  // namespace
