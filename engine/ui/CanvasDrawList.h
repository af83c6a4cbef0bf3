#pragma once
// The order the canvas is drawn in, bottom first: canvases on a camera by the camera's
// depth, then overlay canvases; within those by sorting order, then depth-first through
// each root canvas's tree in the order the canvases were enabled. The renderer draws this
// list front to back and the event system hit-tests it from the back, so what is drawn on
// top is what the pointer hits. The renderer's list also holds the 3D renderers inside
// screen-space canvases (a window's preview model) at their place in the tree: they belong
// to the canvas and are drawn with it, by no camera's 3D pass.
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphic;
class MeshRenderer;

struct CanvasDrawItem {
    // One of the two is set: a widget, or a 3D renderer held in the canvas.
    Graphic* graphic = nullptr;
    MeshRenderer* model = nullptr;
    Canvas* rootCanvas = nullptr;
    // The camera the canvas is drawn through; null for overlay canvases.
    Camera* camera = nullptr;
    int sortingOrder = 0;
    int depth = 0;
};

class CanvasDrawList {
public:
    // Every enabled graphic on an active object under an enabled root canvas; with
    // withModels also every visible 3D renderer under a screen-space root canvas.
    static std::vector<CanvasDrawItem> Build(bool withModels = false);
};

}  // namespace engine
