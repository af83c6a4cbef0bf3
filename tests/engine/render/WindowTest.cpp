// The window's side of input and start-up: SDL events become the engine's pointer, keys
// and application events; without OpenGL the game falls back to headless.
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessBackend.h"
#include "tests/engine/render/PictureFixture.h"

namespace {

// Each test follows one order: open a window, push events, let Window::PumpEvents take them from
// SDL's queue, then Step, after which Input and Application show the result.
class WindowTest : public picturetest::PictureTest {
protected:
    void TearDown() override {
        engine::Input::Reset();
        PictureTest::TearDown();
    }

    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter drops it
        // and a negative number on error. A failed ASSERT here leaves Push only, not the test that
        // called it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static SDL_Event Button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
};

TEST_F(WindowTest, MouseAndKeysReachInputWithTheScreenOriginAtTheBottomLeft) {
    OpenWindow(200, 300);
    // Opening a window can queue events of its own, such as focus changes. They are gathered and
    // dropped here so that only the pushed ones count.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(Button(SDL_MOUSEBUTTONDOWN, 50, 40));
    Push(Button(SDL_MOUSEBUTTONUP, 60, 40));
    Push(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    engine::Window::PumpEvents();
    // All three events are pumped at once, yet each Step shows just one: press, release, then key.
    // SDL counts y from the top, so 40 in a window 300 high becomes 300 - 40 = 260.
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(50, 260, 0));
    Step();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(60, 260, 0));
    Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape)) << "the back key is Escape";
}

TEST_F(WindowTest, FocusAndMinimisingAreTheApplicationsFocusAndPause) {
    OpenWindow(200, 300);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto windowEvent = [](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        return e;
    };
    Push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Both window events show after a single Step, unlike the mouse and key events above.
    engine::Window::PumpEvents();
    Step();
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_TRUE(engine::Application::isPaused());
    Push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    engine::Window::PumpEvents();
    Step();
    EXPECT_TRUE(engine::Application::isFocused());
    EXPECT_FALSE(engine::Application::isPaused());
}

TEST(WindowFallbackTest, WithoutOpenGLTheGameRunsHeadlessAndSaysWhy) {
    // SDL's dummy video driver has no OpenGL. The driver the process was given is put back
    // afterwards, for the tests that open a window after this one.
    const char* given = std::getenv("SDL_VIDEODRIVER");
    // The value is copied because setenv may invalidate the pointer getenv returned. An empty
    // optional means the variable was not set at all.
    const std::optional<std::string> driver = given ? std::optional<std::string>(given) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowOptions o;
    o.hidden = true;
    o.title = "marrowvale";
    testing::internal::CaptureStderr();
    // Open reports false, yet a headless backend is in place afterwards.
    EXPECT_FALSE(engine::Window::Open(o));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(engine::Window::isOpen());
    EXPECT_NE(dynamic_cast<engine::HeadlessBackend*>(engine::Renderer::backend()), nullptr);
    // rfind with position 0 matches only at the start, so the message must begin with the window
    // title. The newline count below holds it to one line.
    EXPECT_EQ(said.rfind("marrowvale: ", 0), 0u) << said;
    EXPECT_NE(said.find("running headless"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The checks above are EXPECTs, so even when one fails the backend and the environment
    // variable are still reset.
    engine::Renderer::SetBackend(nullptr);
    if (driver) setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
