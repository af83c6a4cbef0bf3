#pragma once
// The game's window: SDL2 with an OpenGL context (3.3 core, else OpenGL ES 3.0) drawn by
// the OpenGL backend. Mouse and touch reach engine::Input as the pointer (the first finger
// only), Escape and the back key as KeyCode::Escape, window focus as the application's
// focus and minimising as its pause; a resize changes the screen size. Without a display or
// a usable context, Open says why in one line and installs the headless backend instead.
// Main thread only.
#include <string>

namespace engine {

struct WindowOptions {
    int width = 720;
    int height = 1280;
    std::string title = "window";
    // Off-screen when SDL's offscreen driver is chosen; hidden windows still draw.
    bool hidden = false;
};

class Window {
public:
    // True with a window and the OpenGL backend; false with the headless backend.
    static bool Open(const WindowOptions& options);
    static bool isOpen();
    // Delivers pending window, pointer and key events to the engine.
    static void PumpEvents();
    // Shows the frame drawn (waits for the display when vertical sync is on).
    static void Present();
    // Whether Present waits for the display.
    static bool vsync();
    static void Close();
};

}  // namespace engine
