/*
 * Stands in for drawing by storing, per target, a copy of the frame and an RGBA buffer filled with
 * one clear colour. Draw creates or updates the entry; ReadPixels and lastFrame only look it up,
 * so a target not yet drawn, or released since, gives false or an empty frame.
 */
#include "engine/render/HeadlessBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

void HeadlessBackend::Draw(const RenderFrame& frame) {
    ++framesDrawn_;
    Target& t = targets_[frame.target];
    const std::size_t size = static_cast<std::size_t>(std::max(0, frame.width)) * std::max(0, frame.height) * 4;
    // Compared before the new frame overwrites the old size. Going from 4 x 2 to 2 x 4 keeps the
    // byte count but still forces a clear.
    const bool resized = t.frame.width != frame.width || t.frame.height != frame.height;
    t.frame = frame;
    Color clear = Color::Black();
    bool clears = resized;
    for (const auto& pass : frame.passes) {
        if (pass.clearFlags == 1 || pass.clearFlags == 2) {
            clear = pass.background;
            clears = true;
            break;
        }
    }
    if (t.pixels.size() != size) t.pixels.assign(size, 0);
    // With the same size and no clearing pass, the pixels of earlier draws stay.
    if (!clears) return;
    const std::uint8_t px[4] = {Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a)};
    for (std::size_t i = 0; i < size; i += 4) std::copy_n(px, 4, t.pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

bool HeadlessBackend::ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    const Target& t = it->second;
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > t.frame.width || y + height > t.frame.height) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        // Source rows lie a full frame width apart, while rows in rgba are packed without gaps.
        auto from = t.pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * t.frame.width + x) * 4;
        std::copy_n(from, static_cast<std::ptrdiff_t>(width) * 4, rgba.begin() + static_cast<std::ptrdiff_t>(row) * width * 4);
    }
    return true;
}

void HeadlessBackend::Release(RenderTexture* target) { targets_.erase(target); }

const RenderFrame& HeadlessBackend::lastFrame(RenderTexture* target) const {
    static const RenderFrame empty;
    auto it = targets_.find(target);
    return it == targets_.end() ? empty : it->second.frame;
}

}  // namespace engine
