#pragma once
// The size of the drawable area in pixels, as the backend (or a test) reports it.
// Portrait 1080 x 1920 until told otherwise.
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 441;
};

}  // namespace engine
