#pragma once
// Turns the world into frames for the drawing backend. Each frame (the Draw phase):
// every camera with a target texture draws into its target, then the screen gets every
// other enabled camera in depth order, each camera's 3D pass followed by the canvases on
// it, and the overlay canvases last. A camera draws the renderers whose layer its culling
// mask holds and whose bounds reach its view. A renderer inside a screen-space canvas is
// the canvas's: it is drawn with the canvas, in canvas order (over the widgets before it,
// under those after it), through the canvas's camera, or for an overlay canvas through an
// orthographic view of the screen's pixels. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

class Renderer {
public:
    // Installs the backend and the frame's draw step; null takes both away.
    static void SetBackend(std::shared_ptr<RenderBackend> backend);
    static RenderBackend* backend();
    // Draws the frame now (the Draw phase calls it).
    static void DrawFrame();
    // The frame for a target of the given size: the cameras drawing into it (only the one
    // given, when one is), and the overlay canvases when the target is the screen.
    static RenderFrame BuildFrame(RenderTexture* target, int width, int height, Camera* only = nullptr);
    // One camera into its target texture (or the screen) at once.
    static void RenderCamera(Camera& camera);
    // Pixels of a target as last drawn, RGBA rows bottom-up; false without a backend or
    // outside the target.
    static bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
