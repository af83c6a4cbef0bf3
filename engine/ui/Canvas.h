#pragma once
// The root of a tree of UI elements. A root canvas in screen space fills the screen: its
// rectangle is the screen divided by the scale factor, which comes from the reference
// resolution (portrait 1080 x 1920 by default), matching width and height by
// matchWidthOrHeight (0 = width, 1 = height) on a logarithmic scale. An overlay canvas puts
// its world units on screen pixels; a camera canvas sits planeDistance in front of its
// camera. A nested canvas draws in its parent canvas unless it overrides the sorting.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Camera.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (the root's for a nested canvas).
    float scaleFactor() const;
    // The order this canvas draws in: its own when it is a root or overrides sorting, else
    // its parent canvas's.
    int effectiveSortingOrder() const;
    // The camera that maps screen points onto this canvas (null for overlay canvases).
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Every enabled canvas on an active object, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // Lays out every root canvas on the screen, then runs the layout groups and size
    // fitters below them. Runs each frame before the UI events and after LateUpdate.
    static void ForceUpdateCanvases();

    static void Reflect(TypeBuilder<Canvas>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceRoot();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    Vector2 referenceResolution_{1080, 1920};
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
