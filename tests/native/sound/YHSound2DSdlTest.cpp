// The player on the real mixer with SDL's dummy driver, which mixes on its own audio
// thread in real time: the test waits for the mixer's output, never for a fixed time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "engine/audio/SdlAudioBackend.h"
#include "tests/native/sound/SoundFixture.h"

namespace {

class YHSound2DSdlTest : public SoundFixture {
protected:
    void TearDown() override {
        engine::Audio::UseNullBackend();
        SoundFixture::TearDown();
    }
};

TEST_F(YHSound2DSdlTest, AShortEffectPlaysThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(engine::Audio::UseSdlBackend());
    auto& sdl = static_cast<engine::SdlAudioBackend&>(engine::Audio::backend());

    std::mutex mutex;
    std::condition_variable mixed;
    float peak = 0;
    long chunks = 0;
    sdl.SetOutputTap([&](const float* samples, int frames, int channels) {
        std::lock_guard<std::mutex> lock(mutex);
        for (int i = 0; i < frames * channels; ++i) peak = std::max(peak, std::abs(samples[i]));
        ++chunks;
        mixed.notify_all();
    });

    WriteClip("Audio/blip", 0.1);
    CreatePlayer();
    SoundBaseInfo def = Def();
    const int id = YHSound2D::PlayEffect("blip", &def);
    ASSERT_EQ(id, 1025);
    Step();
    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(mixed.wait_for(lock, std::chrono::seconds(5), [&] { return peak > 0.1f; }));
    }
    // Frames go on while the mixer consumes the clip; it ends by itself.
    for (int i = 0; i < 500 && YHSound2D::IsPlaying(id); ++i) {
        std::unique_lock<std::mutex> lock(mutex);
        const long seen = chunks;
        mixed.wait_for(lock, std::chrono::milliseconds(200), [&] { return chunks > seen; });
        lock.unlock();
        Step();
    }
    EXPECT_FALSE(YHSound2D::IsPlaying(id));
    sdl.SetOutputTap(nullptr);
}

}  // namespace
