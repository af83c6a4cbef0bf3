#pragma once
// Frame time as the game reads it. Written only by the frame loop (and tests).
namespace engine {

class Time {
public:
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static float fixedDeltaTime() { return 0.02f; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Seconds of scaled time since start.
    static double time() { return time_; }
    // Seconds of unscaled frame time since start.
    static double unscaledTime() { return unscaledTime_; }
    // Real seconds since start, from the real-time clock.
    static double realtimeSinceStartup();
    static long frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Used by the frame loop.
    static void Advance(float dt);
    static void SetFixedPhase(bool inFixed, double fixedTime);
    static bool inFixedStep() { return inFixed_; }
    static void Reset();

private:
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
    static inline bool inFixed_ = false;
};

}  // namespace engine
