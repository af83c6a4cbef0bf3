#pragma once
// A camera: projection values plus the screen mappings the game uses. It looks along its
// transform's forward (+z), with +y up. Screen points are in pixels from the bottom-left,
// z being the distance along the view direction.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height, world units
    float depth = 0;
    int cullingMask = -1;
    int clearFlags = static_cast<int>(CameraClearFlags::Skybox);
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Draws into this texture instead of the screen when set.
    std::shared_ptr<RenderTexture> targetTexture;

    Camera();
    ~Camera() override;

    // The enabled camera on an active object tagged "MainCamera" (first by creation), or
    // null. Looks only at the cameras, never at every object.
    static Camera* main();
    // The enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    // The size of the screen all cameras draw to; the window backend sets it.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    int pixelWidth() const { return screenWidth(); }
    int pixelHeight() const { return screenHeight(); }
    float aspect() const;

    // Draws this camera once, now, into its target texture (or the screen).
    void Render();

    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
};

}  // namespace engine
