/*
 * Opens the SDL window with its OpenGL context, feeds its events to the engine and shows finished
 * frames. Open tries a desktop context, then an ES one, and installs the matching backend; if any
 * step fails it installs the headless backend and returns false, so the program can run without a
 * display. PumpEvents turns mouse, touch and key events into input with positions in drawable
 * pixels from the bottom-left. The functions share one state, which Close resets.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstdio>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlBackend.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    bool minimized = false;
    // Means something only while fingerDown is set; it names the one finger that acts as the
    // pointer.
    SDL_FingerID finger = -1;
    bool fingerDown = false;
};

State& S() {
    static State s;
    return s;
}

// Asks for 3.3 core, or 3.0 for ES. The attributes apply to the next context created, so they must
// be set before the call. On failure out is null.
bool TryContext(SDL_Window* window, bool gles, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    out = SDL_GL_CreateContext(window);
    return out != nullptr;
}

// Window pixels to screen pixels from the bottom-left (drawable and window sizes differ
// on high-density displays).
Vector2 ToScreen(float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    // With an 800 by 600 window and a 1600 by 1200 drawable, the point (100, 50) becomes (200,
    // 1100): both are doubled, then y is counted from the bottom.
    const float sx = static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    return {x * sx, static_cast<float>(dh) - y * sy};
}

void UpdateScreenSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    // An empty drawable leaves the last resolution in force, so nothing has to lay out for a zero
    // size.
    if (dw > 0 && dh > 0) Screen::SetResolution(dw, dh);
}

KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        default: return KeyCode::None;
    }
}

// Moves go straight to the pointer while nothing is queued, so a drag follows the mouse
// without lag; behind a queued press or release they queue too, to keep the order.
void MovePointer(const Vector2& p) {
    if (Input::queuedEvents() == 0) Input::SetPointerPosition(p);
    else Input::InjectPointerMove(p);
}

}  // namespace

bool Window::Open(const WindowOptions& o) {
    State& s = S();
    // A second call keeps the open window and ignores the new options.
    if (s.window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no display (%s); running headless\n", o.title.c_str(), SDL_GetError());
        Renderer::SetBackend(std::make_shared<HeadlessBackend>());
        return false;
    }
    // SDL chooses the window's pixel format from these, so they come before the window is created.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!s.window) {
        std::fprintf(stderr, "%s: no window (%s); running headless\n", o.title.c_str(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Renderer::SetBackend(std::make_shared<HeadlessBackend>());
        return false;
    }
    bool gles = false;
    if (!TryContext(s.window, false, s.context)) {
        gles = true;
        TryContext(s.window, true, s.context);
    }
    std::unique_ptr<GlBackend> backend;
    if (s.context) {
        // The backend looks up its GL functions while being created, which needs a current
        // context.
        SDL_GL_MakeCurrent(s.window, s.context);
        backend = GlBackend::Create([](const char* n) { return SDL_GL_GetProcAddress(n); }, gles);
    }
    if (!backend) {
        std::fprintf(stderr, "%s: no usable OpenGL context (%s); running headless\n", o.title.c_str(),
                     s.context ? "see the log" : SDL_GetError());
        // The message is printed first, since closing may change SDL's last error. The headless
        // backend goes in after Close, because Close removes an installed backend while a context
        // exists.
        Close();
        Renderer::SetBackend(std::make_shared<HeadlessBackend>());
        return false;
    }
    // SDL returns 0 when the interval is accepted; the result is kept so that vsync() can report
    // whether swapping paces the frames.
    s.vsync = SDL_GL_SetSwapInterval(1) == 0;
    Debug::Log("Window: " + backend->name() + (s.vsync ? ", vertical sync" : ", paced by sleeping"));
    // The backend is handed over here, so its name has to be read before this line.
    Renderer::SetBackend(std::move(backend));
    UpdateScreenSize();
    return true;
}

bool Window::isOpen() { return S().window != nullptr; }
bool Window::vsync() { return S().vsync; }

void Window::PumpEvents() {
    State& s = S();
    if (!s.window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SetApplicationFocus(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        s.minimized = true;
                        Engine::SetApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // A window can be maximised without having been minimised, so the pause is
                        // lifted only when minimising set it.
                        if (s.minimized) Engine::SetApplicationPause(false);
                        s.minimized = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events. The finger cases below handle those,
                // so they are skipped here and for buttons, or one touch would count twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID) MovePointer(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Left is 0, right is 1 and every other button counts as 2.
                const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(p, button);
                else Input::InjectPointerUp(p, button);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int dw = 1, dh = 1;
                SDL_GL_GetDrawableSize(s.window, &dw, &dh);
                // Finger positions run 0 .. 1 from the top-left, so y 0.25 on a drawable 1000 high
                // becomes 750 from the bottom.
                const Vector2 p{e.tfinger.x * static_cast<float>(dw), (1.f - e.tfinger.y) * static_cast<float>(dh)};
                // The first finger down becomes the pointer. Others are ignored until it lifts, so
                // a second touch cannot make the pointer jump.
                if (e.type == SDL_FINGERDOWN && !s.fingerDown) {
                    s.fingerDown = true;
                    s.finger = e.tfinger.fingerId;
                    Input::InjectPointerDown(p, 0);
                } else if (s.fingerDown && e.tfinger.fingerId == s.finger) {
                    if (e.type == SDL_FINGERUP) {
                        s.fingerDown = false;
                        Input::InjectPointerUp(p, 0);
                    } else {
                        MovePointer(p);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat it; only the real press and release are
                // passed on.
                if (e.key.repeat) break;
                const KeyCode k = KeyOf(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) Input::InjectKeyDown(k);
                else Input::InjectKeyUp(k);
                break;
            }
            default: break;
        }
    }
}

void Window::Present() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

void Window::Close() {
    State& s = S();
    // The backend's objects live in the context: nothing may draw with them afterwards.
    if (s.context && Renderer::backend()) Renderer::SetBackend(nullptr);
    // The context goes before its window, and the video subsystem last, because both belong to it.
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    // Balances the start made in Open, so a call with nothing open must not reach it.
    if (s.window || s.context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Clears the handles, which makes a second Close harmless and lets Open start anew.
    s = State{};
}

}  // namespace engine
