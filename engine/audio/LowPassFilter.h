/*
 * Filters blocks of samples in place. The setters only store the requested values in atomics;
 * Process has Configure turn them into coefficients when they or the sample rate changed, then
 * runs each channel through its own history. That history carries over from block to block, so an
 * instance belongs to one continuous stream.
 */
#pragma once
// A second-order low-pass (the usual resonant biquad) over interleaved float frames.
// Runs on the audio thread in the SDL backend; the cutoff may be changed from the main
// thread at any time and is picked up at the next block.
#include <array>
#include <atomic>
#include <cmath>

namespace engine {

class LowPassFilter {
public:
    static constexpr int kMaxChannels = 8;

    // Relaxed order is enough because each value stands alone; a block that sees a new cutoff with
    // the old resonance is corrected at the next one.
    void SetCutoff(float hz) { cutoff_.store(hz, std::memory_order_relaxed); }
    void SetResonance(float q) { resonance_.store(q, std::memory_order_relaxed); }
    float cutoff() const { return cutoff_.load(std::memory_order_relaxed); }

    void Process(float* frames, int frameCount, int channels, int sampleRate) {
        if (channels < 1 || channels > kMaxChannels || sampleRate <= 0) return;
        Configure(sampleRate);
        for (int f = 0; f < frameCount; ++f) {
            for (int c = 0; c < channels; ++c) {
                float& s = frames[f * channels + c];
                State& st = state_[c];
                float y = b0_ * s + b1_ * st.x1 + b2_ * st.x2 - a1_ * st.y1 - a2_ * st.y2;
                st.x2 = st.x1;
                // s refers to the caller's buffer, so the input must be saved before y overwrites
                // it.
                st.x1 = s;
                st.y2 = st.y1;
                st.y1 = y;
                s = y;
            }
        }
    }

private:
    // The last two inputs and outputs of one channel.
    struct State {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };

    void Configure(int sampleRate) {
        float hz = cutoff();
        float q = resonance_.load(std::memory_order_relaxed);
        if (hz == configuredCutoff_ && q == configuredQ_ && sampleRate == configuredRate_) return;
        configuredCutoff_ = hz;
        configuredQ_ = q;
        configuredRate_ = sampleRate;
        const float nyquist = sampleRate * 0.5f;
        // Keeps the cutoff just below half the sample rate: at 44100 Hz a request for 22000
        // becomes 21829.5.
        float f = hz < 10.f ? 10.f : (hz > nyquist * 0.99f ? nyquist * 0.99f : hz);
        if (q < 0.1f) q = 0.1f;
        const float w = 2.f * 3.14159265358979f * f / sampleRate;
        const float alpha = std::sin(w) / (2.f * q);
        const float cw = std::cos(w);
        const float a0 = 1.f + alpha;
        b0_ = (1.f - cw) * 0.5f / a0;
        b1_ = (1.f - cw) / a0;
        b2_ = b0_;
        a1_ = -2.f * cw / a0;
        a2_ = (1.f - alpha) / a0;
    }

    std::atomic<float> cutoff_{5000.f};
    std::atomic<float> resonance_{1.f};
    // The rate of 0 cannot match one that Process lets through, so the first block computes the
    // coefficients.
    float configuredCutoff_ = -1, configuredQ_ = -1;
    int configuredRate_ = 0;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    std::array<State, kMaxChannels> state_{};
};

}  // namespace engine
