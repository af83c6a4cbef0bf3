#pragma once
// The order the canvas is drawn in, bottom first: canvases on a camera by the camera's
// depth, then overlay canvases; within those by sorting order, then depth-first through
// each root canvas's tree in the order the canvases were enabled. The renderer draws this
// list front to back and the event system hit-tests it from the back, so what is drawn on
// top is what the pointer hits.
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphic;

struct CanvasDrawItem {
    Graphic* graphic = nullptr;
    Canvas* rootCanvas = nullptr;
    // The camera the canvas is drawn through; null for overlay canvases.
    Camera* camera = nullptr;
    int sortingOrder = 0;
    int depth = 0;
};

class CanvasDrawList {
public:
    // Every enabled graphic on an active object under an enabled root canvas.
    static std::vector<CanvasDrawItem> Build();
};

}  // namespace engine
