// Synthesises the game's short sound clips as 16-bit mono WAV files:
//   mv_audiogen <output folder> <clip name>...
// Every clip is made from tones, envelopes and seeded noise, so the output is the same on
// every build.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Samples per second, for the synthesis as well as the WAV header: 0.25 s are 11025 samples.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A 32-bit xorshift generator. Unsigned arithmetic wraps the same way everywhere, so the seed
// alone fixes the sequence.
class Noise {
public:
    // Zero would stay zero through the shifts and xors and give a constant -1, so it is replaced
    // by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the state to 0..2, and the subtraction moves that to -1..1.
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }

private:
    std::uint32_t state_;
};

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.f); }

// Adds a tone with a few harmonics and an attack/exponential-decay envelope at start.
void AddTone(Samples& out, double start, double seconds, double freq, float amp, double decay = 6.0,
             std::vector<float> harmonics = {1.f}) {
    auto first = static_cast<std::size_t>(start * kRate);
    auto count = static_cast<std::size_t>(seconds * kRate);
    // The buffer only ever grows, and samples are added to what is there, so overlapping tones
    // mix.
    if (out.size() < first + count) out.resize(first + count, 0.f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        // 5 ms of attack, the decay, and a fade over the last 10 ms: both ends are at zero, so the
        // tone neither starts nor stops with a click.
        double env = std::min(1.0, t / 0.005) * std::exp(-decay * t) * std::min(1.0, (seconds - t) / 0.01);
        double v = 0;
        // Entry h sounds at h + 1 times the base: {1, 0, 0.35} at 2100 Hz gives 2100 and 6300 Hz.
        for (std::size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(2 * kPi * freq * (h + 1) * t);
        out[first + i] += static_cast<float>(amp * env * v);
    }
}

// Noise through a one-pole low-pass whose cutoff moves from f0 to f1, shaped by env(t).
void AddNoise(Samples& out, double start, double seconds, double f0, double f1, float amp, std::uint32_t seed,
              const std::function<double(double)>& env) {
    Noise noise(seed);
    auto first = static_cast<std::size_t>(start * kRate);
    auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.f);
    double y = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = f0 + (f1 - f0) * (t / seconds);
        // The share of the way y moves towards each new noise value: about 0.35 at 3000 Hz and
        // 0.07 at 500 Hz, so a lower cutoff sounds duller.
        double a = 1 - std::exp(-2 * kPi * f / kRate);
        y += a * (noise.Next() - y);
        // env gets the time since this noise began, not the time in the clip.
        out[first + i] += static_cast<float>(amp * env(t) * y);
    }
}

// Twelve semitones double the frequency: Note(12) is 880 Hz, Note(-12) 220 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Samples Background() {
    // Eight bars of a gentle arpeggio; 8 s exactly so it loops without a seam.
    Samples s = Silence(8.0);
    const int chords[4][3] = {{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int step = 0; step < 8; ++step) {
            double t = bar * 2.0 + step * 0.25;
            // Runs through the chord's three notes, an octave higher from step 4 on: the first
            // chord gives 3, 7, 10, 3, 19, 22, 15, 19.
            AddTone(s, t, 0.45, Note(chords[bar][step % 3] + (step >= 4 ? 12 : 0)), 0.18f, 5.0, {1.f, 0.3f, 0.1f});
        }
        AddTone(s, bar * 2.0, 1.99, Note(chords[bar][0] - 24), 0.2f, 1.5, {1.f, 0.5f});
    }
    // The last note starts at 7.75 s and lasts 0.45 s, which has grown the buffer to 8.2 s.
    // Cutting it back keeps the loop's length exact.
    s.resize(static_cast<std::size_t>(8.0 * kRate));
    return s;
}

// Builds the clip of that exact name. An unknown name gives an empty result, which main reports as
// a missing recipe.
Samples Make(const std::string& name) {
    Samples s;
    if (name == "bg") return Background();
    if (name == "button") { AddTone(s, 0, 0.08, 1200, 0.6f, 40); return s; }
    if (name == "win") {
        int notes[] = {3, 7, 10, 15};
        // Starts lie 0.12 s apart while a note lasts 0.5 s, so they overlap, and the clip ends at
        // 0.86 s.
        for (int i = 0; i < 4; ++i) AddTone(s, i * 0.12, 0.5, Note(notes[i]), 0.35f, 4, {1.f, 0.4f, 0.2f});
        return s;
    }
    if (name == "lose") {
        int notes[] = {7, 3, 0, -5};
        for (int i = 0; i < 4; ++i) AddTone(s, i * 0.18, 0.45, Note(notes[i] - 12), 0.35f, 3, {1.f, 0.5f, 0.3f});
        return s;
    }
    if (name == "hit") {
        AddTone(s, 0, 0.2, 90, 0.7f, 18);
        AddNoise(s, 0, 0.2, 3000, 500, 0.6f, 11, [](double t) { return std::exp(-25 * t); });
        return s;
    }
    if (name == "glass") {
        double partials[] = {2637, 3520, 4186, 5274};
        for (double p : partials) AddTone(s, 0, 0.5, p, 0.15f, 8);
        AddNoise(s, 0, 0.15, 9000, 6000, 0.5f, 23, [](double t) { return std::exp(-30 * t); });
        return s;
    }
    if (name == "item") {
        s = Silence(0.25);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The phase is the integral of the frequency 600 + 2400 t, which climbs from 600 to
            // 1200 Hz over the clip.
            double phase = 2 * kPi * (600 * t + 0.5 * 2400 * t * t);
            s[i] = static_cast<float>(0.4 * std::sin(phase) * std::exp(-6 * t) * std::min(1.0, (0.25 - t) / 0.01));
        }
        return s;
    }
    if (name == "gold") {
        AddTone(s, 0, 0.3, 987.8, 0.35f, 10, {1.f, 0.2f});
        AddTone(s, 0.08, 0.3, 1318.5, 0.35f, 10, {1.f, 0.2f});
        return s;
    }
    if (name == "cheer") {
        // A half sine swells and fades the noise, with a 7 Hz flutter between 0.6 and 1.0 of it.
        AddNoise(s, 0, 1.5, 1500, 2500, 0.5f, 37, [](double t) { return std::sin(kPi * t / 1.5) * (0.8 + 0.2 * std::sin(2 * kPi * 7 * t)); });
        return s;
    }
    if (name == "bike") {
        for (int ring = 0; ring < 2; ++ring) AddTone(s, ring * 0.4, 0.6, 2100, 0.3f, 7, {1.f, 0.0f, 0.35f});
        return s;
    }
    if (name == "car") {
        s = Silence(1.0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Each sawtooth runs from -1 to 1, so the pair peaks at 2 and the factor 0.2 keeps it
            // within 0.4.
            double saw1 = 2 * std::fmod(370 * t, 1.0) - 1, saw2 = 2 * std::fmod(466 * t, 1.0) - 1;
            double env = std::min(1.0, t / 0.02) * std::min(1.0, (1.0 - t) / 0.05);
            s[i] = static_cast<float>(0.2 * env * (saw1 + saw2));
        }
        return s;
    }
    if (name == "throw") {
        AddNoise(s, 0, 0.3, 400, 4000, 0.7f, 53, [](double t) { return std::sin(kPi * t / 0.3); });
        return s;
    }
    if (name == "good") {
        AddTone(s, 0, 0.2, Note(3), 0.35f, 6, {1.f, 0.3f});
        AddTone(s, 0.12, 0.28, Note(7), 0.35f, 6, {1.f, 0.3f});
        return s;
    }
    if (name == "bad") {
        s = Silence(0.4);
        for (std::size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double sq = std::fmod(150 * t, 1.0) < 0.5 ? 1 : -1;
            s[i] = static_cast<float>(0.25 * sq * std::min(1.0, t / 0.01) * std::min(1.0, (0.4 - t) / 0.03));
        }
        return s;
    }
    return {};
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    // Binary mode, as a text stream may alter newline bytes inside the samples.
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    // Bytes go out lowest first by shifting, whatever the byte order of the machine.
    auto u32 = [&out](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&out](std::uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size after this field: 4 + 8 + 16 + 8 = 36 bytes of header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : samples) {
        // Mixed tones can pass 1. Unclamped, 1.2 would become 39320, which wraps to -26216 in 16
        // bits.
        float c = v < -1 ? -1 : (v > 1 ? 1 : v);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.f))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <clip name>...\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    // The error code overload does not throw. A folder that cannot be made shows up below as clips
    // that cannot be written.
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        Samples s = Make(name);
        if (s.empty()) {
            std::fprintf(stderr, "mv_audiogen: no recipe for \"%s\"\n", name.c_str());
            ++failures;
            continue;
        }
        if (!WriteWav(folder / (name + ".wav"), s)) {
            std::fprintf(stderr, "mv_audiogen: cannot write %s\n", (folder / (name + ".wav")).string().c_str());
            ++failures;
        }
    }
    // One failed clip does not stop the others, but turns the exit code to 1. Wrong usage gives 2.
    return failures ? 1 : 0;
}
