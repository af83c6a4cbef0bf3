#pragma once
// An off-screen target a camera draws into: colour (RGBA, 8 bits a channel) and a depth
// buffer. The drawing backend owns the pixels on its side; Texture2D::ReadPixels copies
// them back while the target is active. Main thread only.
#include <memory>

#include "engine/storage/Resources.h"

namespace engine {

class RenderTexture : public Asset {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depthBits_; }
    // Frees the backend's side; the next draw into the target makes it again.
    void Release();

    // The target pixel reads come from; null is the screen.
    static RenderTexture* active() { return active_; }
    static void SetActive(RenderTexture* target) { active_ = target; }

private:
    int width_;
    int height_;
    int depthBits_;
    static inline RenderTexture* active_ = nullptr;
};

}  // namespace engine
