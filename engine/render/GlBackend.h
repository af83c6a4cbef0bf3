#pragma once
// Draws frames with OpenGL 3.3 core (or OpenGL ES 3.0) in the context current on this
// thread: meshes lit by one directional light and the ambient light, with per-fragment
// fog, then the canvas geometry blended on top. Textures are uploaded when their revision
// changes; render textures are framebuffers made on first use.
#include <functional>
#include <map>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlBackend : public RenderBackend {
public:
    using ProcLoader = std::function<void*(const char*)>;
    // Null (and one logged line) when a function is missing or a shader does not build.
    static std::unique_ptr<GlBackend> Create(const ProcLoader& load, bool gles);
    ~GlBackend() override;

    std::string name() const override;
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void Release(RenderTexture* target) override;

    struct Impl;

private:
    GlBackend() = default;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
