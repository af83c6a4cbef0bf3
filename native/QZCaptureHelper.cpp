/*
 * Takes screenshots from a camera, cuts, saves and watermarks them, and can load an image file in
 * place of a capture. The methods share static state: the render target, the last texture, the
 * name of a loaded file and the pending watermark. A capture fills target and texture, which
 * clipping and watermarking need, so CaptureScreen has to come first. Saving uses the loaded file
 * if there is one and the last texture otherwise. A watermark is only queued by
 * AppendWatermarkTemplate; LateUpdateAppendWatermark finishes it some frames later.
 */
#include "native/QZCaptureHelper.h"

#include <filesystem>
#include <fstream>

#include "base/UrlLoader.h"
#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"

namespace {

constexpr double kFileLoadLimitSeconds = 3;
const char* const kCaptureFirst = "Please use CaptureScreen before call me!";

// Draws the camera into the capture target once, then points it at the screen again.
void RenderIntoTarget(engine::Camera& camera) {
    camera.targetTexture = QZCaptureHelper::s_lastCSRender;
    camera.Render();
    camera.targetTexture = nullptr;
}

// Copies the target's rectangle into the texture at (0, 0) and applies it.
void CopyFromTarget(engine::Texture2D& texture, const engine::Rect& rect) {
    // ReadPixels reads from the active target, so the capture target is made active for the copy
    // and the former one is put back for whoever was using it.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(QZCaptureHelper::s_lastCSRender.get());
    texture.ReadPixels(rect, 0, 0);
    texture.Apply();
    engine::RenderTexture::SetActive(previous);
}

// Needs an existing target, since it is read without a check; callers create it or test for it
// first. A 1080 by 1920 target gives {0, 0, 1080, 1920}.
engine::Rect WholeTarget() {
    const auto& rt = QZCaptureHelper::s_lastCSRender;
    return {0, 0, static_cast<float>(rt->width()), static_cast<float>(rt->height())};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the image bytes from being changed by newline translation, and trunc
    // discards an older file as soon as the open succeeds.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is tested after close, so a failed open, write or final flush all show up here.
    // Empty data counts as a failure too.
    if (!out || bytes.empty()) {
        engine::Debug::LogError("QZCaptureHelper: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<engine::Texture2D> QZCaptureHelper::CaptureScreen(bool transparent, int cullingMask) {
    engine::Camera* main = engine::Camera::main();
    if (!main) {
        engine::Debug::Log("YHUtils CaptureScreen: not found the mainCamera.");
        return nullptr;
    }
    return CaptureScreen(main, transparent, cullingMask);
}

std::shared_ptr<engine::Texture2D> QZCaptureHelper::CaptureScreen(engine::Camera* camera, bool transparent, int cullingMask) {
    if (!camera) return nullptr;
    // From here on the screenshot is a capture again; with the name still set, SaveLastScreenshot
    // would copy the earlier file.
    s_lastCSFromFileName.reset();
    const int oldMask = camera->cullingMask;
    // A mask of -1 means the camera keeps its own. Any other mask holds for this one render and is
    // put back before returning.
    if (cullingMask != -1) camera->cullingMask = cullingMask;
    const int width = isCapFullScreen ? engine::Screen::width() : static_cast<int>(capSize.x);
    const int height = isCapFullScreen ? engine::Screen::height() : static_cast<int>(capSize.y);
    // The target is made once and reused whatever its size.
    if (!s_lastCSRender) s_lastCSRender = std::make_shared<engine::RenderTexture>(width, height, 24);
    if (s_lastCSTexture && (s_lastCSTexture->width() != engine::Screen::width() || s_lastCSTexture->height() != engine::Screen::height()))
        s_lastCSTexture.reset();
    if (!s_lastCSTexture) {
        s_lastCSTexture = std::make_shared<engine::Texture2D>(width, height, transparent ? engine::TextureFormat::ARGB32 : engine::TextureFormat::RGB24, false);
        s_lastCSTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
    }
    RenderIntoTarget(*camera);
    CopyFromTarget(*s_lastCSTexture, WholeTarget());
    if (cullingMask != -1) camera->cullingMask = oldMask;
    return s_lastCSTexture;
}

void QZCaptureHelper::SetCaptureScreenParm(bool fullScreen, float width, float height) {
    isCapFullScreen = fullScreen;
    capSize = {width, height};
}

// Cuts from the render target, not from the last texture, and makes the cut the new last texture.
// A second clip therefore still uses coordinates of the whole target: (0, 0, 50, 50) after (100,
// 200, 300, 400) reads the target's corner, not that of the first cut.
std::shared_ptr<engine::Texture2D> QZCaptureHelper::ClipCaptureScreenTexture(int x, int y, int w, int h, bool transparent) {
    if (!s_lastCSRender || !s_lastCSTexture) {
        engine::Debug::LogError(kCaptureFirst);
        return nullptr;
    }
    s_lastCSTexture.reset();
    auto clip = std::make_shared<engine::Texture2D>(w, h, transparent ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24, false);
    CopyFromTarget(*clip, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)});
    s_lastCSTexture = clip;
    return clip;
}

std::shared_ptr<engine::Texture2D> QZCaptureHelper::CaptureScreenFromFile(const std::string& fullPath) {
    // This also drops the render target, so clipping and watermarking are refused until the next
    // CaptureScreen.
    ReleaseLastScreenshot();
    s_lastCSFromFileName = fullPath;
    std::string url = fullPath;
    if (url.find("://") == std::string::npos) {
        // A relative path would read as a host name after "file://": anchor it first.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(fullPath, ec);
        url = "file://" + (ec ? fullPath : absolute.string());
    }
    UrlLoader loader(url);
    const double start = engine::RealClock::Now();
    // The load is waited for right here, so the caller is held until it completes or the time
    // limit passes. Real time is used for the limit, independent of the game's time scale.
    while (!loader.Poll(5)) {
        if (engine::RealClock::Now() - start > kFileLoadLimitSeconds) {
            loader.Dispose();
            engine::Debug::LogError("QZCaptureHelper: loading " + url + " took more than 3 s");
            return nullptr;
        }
    }
    auto texture = std::make_shared<engine::Texture2D>();
    const bool ok = loader.error().empty() && texture->LoadImage(loader.bytes());
    loader.Dispose();
    if (!ok) {
        engine::Debug::LogError("QZCaptureHelper: " + url + " is not a readable image" + (loader.error().empty() ? "" : ": " + loader.error()));
        return nullptr;
    }
    // The texture is named after the file without folder or extension: shots/photo.png gives
    // photo.
    texture->SetName(std::filesystem::path(fullPath).stem().string());
    s_lastCSTexture = texture;
    return texture;
}

// Clears the target and the texture but keeps the file name, so SaveLastScreenshot can still copy
// a file loaded earlier. Textures already handed out live on through their shared pointers.
void QZCaptureHelper::ReleaseLastScreenshot() {
    if (s_lastCSRender) s_lastCSRender->Release();
    s_lastCSRender.reset();
    s_lastCSTexture.reset();
}

bool QZCaptureHelper::SaveLastScreenshot(const std::string& path, bool /*transparent*/) {
    if (s_lastCSFromFileName) {
        std::error_code ec;
        // A loaded file is copied byte for byte instead of being encoded again, and replaces a
        // file already at the destination.
        std::filesystem::copy_file(*s_lastCSFromFileName, path, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            engine::Debug::LogError("QZCaptureHelper: cannot copy " + *s_lastCSFromFileName + " to " + path + ": " + ec.message());
            return false;
        }
        return true;
    }
    if (s_lastCSTexture) return WriteFile(path, s_lastCSTexture->EncodeToPNG());
    return false;
}

std::optional<std::string> QZCaptureHelper::SaveLastScreenshot(bool transparent) {
    // The name is fixed, so each successful save here replaces the one before; a caller who wants
    // to keep the picture must move it.
    const std::string path = GetTemporaryFolderPath() + "screenshot.png";
    if (SaveLastScreenshot(path, transparent)) return path;
    return std::nullopt;
}

std::string QZCaptureHelper::GetTemporaryFolderPath() { return engine::Application::temporaryCachePath().string() + "/"; }

std::string QZCaptureHelper::SaveTextureToTemporaryFolderPath(const std::shared_ptr<engine::Texture2D>& texture) {
    return SaveTextureToDisk(texture, GetTemporaryFolderPath() + "temptexture.png");
}

// The path comes back even when the texture is null or the write fails, so it does not prove that
// a file exists.
std::string QZCaptureHelper::SaveTextureToDisk(const std::shared_ptr<engine::Texture2D>& texture, const std::string& path) {
    if (texture) WriteFile(path, texture->EncodeToPNG());
    return path;
}

void QZCaptureHelper::AppendWatermarkTemplate(engine::GameObject* watermark, EventAppendWatermarkOver callback, float waitTime, int cameraDepth) {
    AppendWatermarkInfo& info = s_watermarkInfo;
    // A template from an earlier call is hidden first, so that two watermarks do not show
    // together.
    if (engine::GameObject* old = info.CurWatermarkTemp.get()) old->SetActive(false);
    info.CurWatermarkTemp = nullptr;
    if (s_lastCSRender && s_lastCSTexture) {
        info.OnAppendWatermarkOver = std::move(callback);
        info.CurWatermarkTemp = watermark;
        info.WaitTime = waitTime;
        info.NeedAppendWatermark = true;
        if (engine::Camera* main = engine::Camera::main()) {
            // The main camera's depth is kept here and given back by LateUpdateAppendWatermark
            // once the marked picture has been rendered.
            info.UICameraDepth = main->depth;
            main->depth = static_cast<float>(cameraDepth);
        }
        if (watermark) watermark->SetActive(true);
    } else {
        // Without a capture the request is refused: the callback is dropped without being called,
        // and the new template is not activated.
        engine::Debug::LogError(kCaptureFirst);
        info.WaitTime = 0;
        info.NeedAppendWatermark = false;
        info.OnAppendWatermarkOver = nullptr;
    }
}

// Finds the first direct child that carries an Image or a RawImage. The watermark object itself
// and deeper levels are not searched, and null means there is none.
engine::GameObject* QZCaptureHelper::GetWatermarkTemplateTexture(engine::GameObject* watermark) {
    if (!watermark) return nullptr;
    for (engine::Transform* child : watermark->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->GetComponent<engine::Image>() || go->GetComponent<engine::RawImage>()) return go;
    }
    return nullptr;
}

void QZCaptureHelper::LateUpdateAppendWatermark() {
    AppendWatermarkInfo& info = s_watermarkInfo;
    if (!info.NeedAppendWatermark) return;
    // Each call takes one frame time off, and the work waits for a value below zero. With 0.05 and
    // frames of 0.02, three calls bring it to -0.01 and the fourth renders; even a wait of 0 lets
    // one call pass first.
    if (info.WaitTime >= 0) {
        info.WaitTime -= engine::Time::deltaTime();
        return;
    }
    info.NeedAppendWatermark = false;
    engine::Camera* main = engine::Camera::main();
    if (main && s_lastCSRender) {
        // The scene is rendered again, now with the template active, and the pixels go into the
        // existing last texture. Whoever still holds that texture sees the watermark as well.
        RenderIntoTarget(*main);
        main->depth = info.UICameraDepth;
    }
    if (s_lastCSTexture && s_lastCSRender) CopyFromTarget(*s_lastCSTexture, WholeTarget());
    // The template is hidden only after the render that needed it, and the callback comes last,
    // when the texture is complete.
    if (engine::GameObject* go = info.CurWatermarkTemp.get()) go->SetActive(false);
    if (info.OnAppendWatermarkOver) info.OnAppendWatermarkOver(s_lastCSTexture);
}

ENGINE_REGISTER_COMPONENT(QZCaptureHelper, engine::Component) {}
