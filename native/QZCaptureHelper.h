#pragma once
// The bridge library's screen-capture toolbox: renders a camera into an off-screen target,
// copies it into a readable texture, clips it, saves it as PNG, loads an earlier capture
// back from a file, and composes a watermark into a capture a few frames later. It keeps
// one last screenshot for the process. Static only; main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace engine

using EventAppendWatermarkOver = std::function<void(std::shared_ptr<engine::Texture2D>)>;

// The pending watermark pass.
struct AppendWatermarkInfo {
    bool NeedAppendWatermark = false;
    float WaitTime = 1;  // seconds of frame time still to wait
    engine::Ref<engine::GameObject> CurWatermarkTemp;
    float UICameraDepth = 0;  // the main camera's depth before the pass
    EventAppendWatermarkOver OnAppendWatermarkOver;
};

class QZCaptureHelper : public engine::Component {
public:
    static inline std::shared_ptr<engine::RenderTexture> s_lastCSRender;
    static inline std::shared_ptr<engine::Texture2D> s_lastCSTexture;
    static inline std::optional<std::string> s_lastCSFromFileName;
    static inline AppendWatermarkInfo s_watermarkInfo;
    static inline bool isCapFullScreen = true;
    static inline engine::Vector2 capSize{0, 0};

    // Through the main camera; null (and one logged line) without one.
    static std::shared_ptr<engine::Texture2D> CaptureScreen(bool transparent, int cullingMask);
    static std::shared_ptr<engine::Texture2D> CaptureScreen(engine::Camera* camera, bool transparent, int cullingMask);
    static void SetCaptureScreenParm(bool fullScreen, float width, float height);
    static std::shared_ptr<engine::Texture2D> ClipCaptureScreenTexture(int x, int y, int w, int h, bool transparent);
    // Blocks for up to 3 s of real time.
    static std::shared_ptr<engine::Texture2D> CaptureScreenFromFile(const std::string& fullPath);
    static std::shared_ptr<engine::Texture2D> GetLastScreenshotTexture2D() { return s_lastCSTexture; }
    static void ReleaseLastScreenshot();

    static bool SaveLastScreenshot(const std::string& path, bool transparent);
    static std::optional<std::string> SaveLastScreenshot(bool transparent);
    static std::string GetTemporaryFolderPath();
    static std::string SaveTextureToTemporaryFolderPath(const std::shared_ptr<engine::Texture2D>& texture);
    static std::string SaveTextureToDisk(const std::shared_ptr<engine::Texture2D>& texture, const std::string& path);

    static void AppendWatermarkTemplate(engine::GameObject* watermark, EventAppendWatermarkOver callback, float waitTime, int cameraDepth);
    static engine::GameObject* GetWatermarkTemplateTexture(engine::GameObject* watermark);
    // Once a frame after the frame's updates, from a host component.
    static void LateUpdateAppendWatermark();
};
