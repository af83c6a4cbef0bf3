#pragma once
// What a frame draws, as plain data, and the backends that draw it. The renderer turns the
// world into a RenderFrame (one pass per camera, then the overlay canvases); a backend
// draws it into the screen or a render texture. Two backends: headless (keeps the frame
// for tests and clears targets to the first pass's colour) and OpenGL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;
class RenderTexture;
class Texture2D;

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1};
    Color color = Color::White();
    // Null: untextured.
    std::shared_ptr<Texture2D> texture;
    // Fragments above this fraction of the mesh's height are cut away; below 0: no cut.
    float cutY = -1;
    bool transparent = false;
    // Particles: no light and no fog.
    bool unlit = false;
    int layer = 0;
};

// Canvas geometry in target pixels (origin bottom-left), already clipped by masks.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiModel;

// A run of triangles (three vertices each) drawn with one texture; null draws white.
struct UiBatch {
    std::shared_ptr<Texture2D> texture;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct UiLayer {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    // 3D models held in the canvas, in canvas order between the batches.
    std::vector<UiModel> models;
    bool empty() const { return batches.empty() && models.empty(); }
};

struct CameraPass {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    Vector3 eye{0, 0, 0};
    int clearFlags = 2;  // CameraClearFlags
    Color background = Color::Black();
    Vector3 lightDirection{0, -1, 0};  // where the light travels
    Color lightColor = Color::White();
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    int fogMode = 1;  // FogMode
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0, fogEnd = 300, fogDensity = 0.01f;
    std::vector<MeshDraw> draws;  // opaque first, then transparent back to front
    UiLayer ui;                   // the camera's canvases, over its 3D pass
};

// The 3D models of a canvas that follow one another in its drawing order, drawn before
// batches[batch] (after the last batch when batch is the batch count): over the widgets
// before them, under those after them. They depth-test only against each other (the
// depth buffer is cleared first) and are not fogged. The pass carries the projection
// (the canvas camera's, or screen pixels for an overlay canvas), the light and the draws.
struct UiModel {
    std::uint32_t batch = 0;
    CameraPass pass;
};

struct RenderFrame {
    RenderTexture* target = nullptr;  // null: the screen
    int width = 0, height = 0;
    std::vector<CameraPass> passes;
    UiLayer overlay;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void Draw(const RenderFrame& frame) = 0;
    // RGBA rows bottom-up of the rectangle (x, y from the bottom-left) of a target (null:
    // the screen) as last drawn; false when the rectangle lies outside it.
    virtual bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    virtual void Release(RenderTexture* /*target*/) {}
};

}  // namespace engine
