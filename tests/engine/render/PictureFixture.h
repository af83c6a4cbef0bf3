/*
 * Gives picture tests a hidden window to draw into and the means to judge the result. A test opens
 * the window, builds a scene, steps the engine and takes a screenshot, which it compares with a
 * stored image or probes pixel by pixel. The window, the screen size and the backend are shared
 * engine state, so TearDown releases the window and the backend after each test.
 */
#pragma once
// Pictures drawn by the OpenGL backend in an off-screen window (SDL's offscreen driver),
// read back and compared with reference images under tests/engine/render/references
// within a small per-channel tolerance. MV_UPDATE_REFERENCES=1 writes the references anew.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Files.h"

namespace picturetest {

class PictureTest : public testsupport::EngineTest {
protected:
    void OpenWindow(int width, int height) {
        engine::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.title = "picture test";
        ASSERT_TRUE(engine::Window::Open(o)) << "no OpenGL context through SDL's offscreen driver";
        // Screenshot takes its size from Screen, so this must match the window that was just
        // opened.
        engine::Screen::SetResolution(width, height);
    }

    void TearDown() override {
        engine::Window::Close();
        engine::Renderer::SetBackend(nullptr);
        EngineTest::TearDown();
    }

    // The screen as last drawn.
    engine::Texture2D Screenshot() {
        engine::Texture2D shot(engine::Screen::width(), engine::Screen::height());
        // ReadPixels reads from the active render target, so any texture left active is unset
        // first to get the screen.
        engine::RenderTexture::SetActive(nullptr);
        shot.ReadPixels({0, 0, static_cast<float>(shot.width()), static_cast<float>(shot.height())}, 0, 0);
        return shot;
    }

    static std::filesystem::path ReferencePath(const std::string& name) {
        return std::filesystem::path(MV_SOURCE_DIR) / "tests/engine/render/references" / (name + ".png");
    }

    // Every channel of every pixel within tolerance (0 .. 255) of the reference.
    void ExpectMatchesReference(const engine::Texture2D& shot, const std::string& name, int tolerance = 6) {
        const auto path = ReferencePath(name);
        const char* update = std::getenv("MV_UPDATE_REFERENCES");
        // In update mode the picture is stored and nothing is compared, so such a run says nothing
        // about whether the drawing is right.
        if (update && std::string(update) == "1") {
            testsupport::WriteAll(path, shot.EncodeToPNG());
            return;
        }
        auto reference = engine::Texture2D::LoadFile(path, name);
        ASSERT_TRUE(reference) << "no reference image " << path << " (MV_UPDATE_REFERENCES=1 makes it)";
        ASSERT_EQ(reference->width(), shot.width());
        ASSERT_EQ(reference->height(), shot.height());
        int worst = 0, off = 0;
        // The sizes were found equal above, so one index is valid in both arrays. Pixels are four
        // channels each, which makes every fourth value alpha.
        const auto& a = shot.pixels();
        const auto& b = reference->pixels();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i % 4 == 3) continue;  // the window's alpha is not part of the picture
            const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
            worst = std::max(worst, d);
            if (d > tolerance) ++off;
        }
        // A failing picture is kept outside the source tree, so it can be viewed beside the
        // reference without replacing it.
        if (off > 0) testsupport::WriteAll(std::filesystem::temp_directory_path() / (name + "-actual.png"), shot.EncodeToPNG());
        EXPECT_EQ(off, 0) << name << ": " << off << " channels differ by more than " << tolerance << " (worst " << worst
                          << "); the drawn picture is in " << (std::filesystem::temp_directory_path() / (name + "-actual.png"));
    }

    // Channels run from 0 to 1 here, so the default tolerance is about 20 steps of 255. Alpha is
    // not compared.
    static bool Near(const engine::Color& c, float r, float g, float b, float tol = 0.08f) {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }
};

}  // namespace picturetest
