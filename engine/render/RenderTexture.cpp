/*
 * Keeps a target at least 1 x 1 and, when destroyed, releases the backend's side and stops being
 * the active target, so no dangling pointer stays behind.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
    Release();
    if (active_ == this) active_ = nullptr;
}

void RenderTexture::Release() {
    if (RenderBackend* b = Renderer::backend()) b->Release(this);
}

}  // namespace engine
