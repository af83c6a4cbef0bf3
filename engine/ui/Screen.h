#pragma once
// The size of the drawable area in pixels, as the backend (or a test) reports it; the same
// size the cameras map to. Portrait 1080 x 1920 until told otherwise.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi() { return dpi_; }
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline float dpi_ = 441;
};

}  // namespace engine
