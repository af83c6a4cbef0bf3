#pragma once
// The backend without a window: keeps the last frame drawn into each target so tests can
// see what would be drawn, and clears each target's pixels to the background of the first
// camera that clears it (black when none does), so read-backs have defined contents.
#include <map>

#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    std::string name() const override { return "headless"; }
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void Release(RenderTexture* target) override;

    // The last frame drawn into the target (null: the screen); empty before the first.
    const RenderFrame& lastFrame(RenderTexture* target = nullptr) const;
    int framesDrawn() const { return framesDrawn_; }

private:
    struct Target {
        RenderFrame frame;
        std::vector<std::uint8_t> pixels;
    };
    std::map<RenderTexture*, Target> targets_;
    int framesDrawn_ = 0;
};

}  // namespace engine
