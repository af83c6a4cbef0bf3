/*
 * Keeps one atlas per font and pixel size in a process-wide map and fills it on demand. The first
 * request for a codepoint rasterises it, copies its coverage into the last page at the pen and
 * caches the result, so later requests are only a lookup. Writing a glyph marks its page dirty,
 * and ApplyChanges or ApplyAll then applies the dirty pages, so one of them has to run between the
 * glyph requests and the draw.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
std::map<std::pair<const Font*, int>, std::unique_ptr<GlyphAtlas>>& Atlases() {
    static std::map<std::pair<const Font*, int>, std::unique_ptr<GlyphAtlas>> atlases;
    return atlases;
}
}  // namespace

GlyphAtlas& GlyphAtlas::For(const Font& font, int pixelSize) {
    // Clamped before the lookup, so sizes 600 and 512 share one atlas.
    pixelSize = std::clamp(pixelSize, 1, kPageSize);
    auto& slot = Atlases()[{&font, pixelSize}];
    if (!slot) slot = std::make_unique<GlyphAtlas>(font, pixelSize);
    return *slot;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    Font::GlyphBitmap bitmap = font_.Rasterize(codepoint, static_cast<float>(pixelSize_));
    AtlasGlyph g;
    g.advance = bitmap.advance;
    g.x0 = bitmap.x0;
    g.y0 = bitmap.y0;
    // At most 510, so that a glyph with a pixel on both sides (1 + 510 + 1) fits a page; the rest
    // is cut off.
    g.width = std::min(bitmap.width, kPageSize - 2);
    g.height = std::min(bitmap.height, kPageSize - 2);
    if (g.width > 0 && g.height > 0) {
        // One pixel of space around each glyph keeps neighbours out of its filtering.
        if (pages_.empty() || penX_ + g.width + 1 > kPageSize) {
            penX_ = 1;
            // The tallest glyph sets the row step: from penY_ 1 with height 20, the next row
            // starts at 22.
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (pages_.empty() || penY_ + g.height + 1 > kPageSize) {
            auto page = std::make_shared<Texture2D>(kPageSize, kPageSize);
            std::uint8_t* px = page->data();
            for (std::size_t i = 0; i < static_cast<std::size_t>(kPageSize) * kPageSize; ++i) px[i * 4 + 3] = 0;
            pages_.push_back(page);
            dirty_.push_back(true);
            penX_ = 1;
            penY_ = 1;
            rowHeight_ = 0;
        }
        Texture2D& page = *pages_.back();
        std::uint8_t* px = page.data();
        // Texture rows run bottom-up: the glyph's top row lands on the highest row.
        for (int row = 0; row < g.height; ++row) {
            // With penY_ 1 and height 10, row 0 goes to y 10 and row 9 to y 1.
            const int y = penY_ + g.height - 1 - row;
            for (int col = 0; col < g.width; ++col)
                px[(static_cast<std::size_t>(y) * kPageSize + penX_ + col) * 4 + 3] = bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
        }
        g.page = pages_.back();
        const float inv = 1.f / kPageSize;
        g.u0 = penX_ * inv;
        g.u1 = (penX_ + g.width) * inv;
        g.v0 = penY_ * inv;
        g.v1 = (penY_ + g.height) * inv;
        dirty_.back() = true;
        penX_ += g.width + 1;
        rowHeight_ = std::max(rowHeight_, g.height);
    }
    // Glyphs without pixels are cached too, with a null page. Map nodes do not move, so returned
    // references survive later insertions.
    return glyphs_.emplace(codepoint, std::move(g)).first->second;
}

void GlyphAtlas::ApplyChanges() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (dirty_[i]) pages_[i]->Apply();
        dirty_[i] = false;
    }
}

void GlyphAtlas::ApplyAll() {
    for (auto& [key, atlas] : Atlases()) atlas->ApplyChanges();
}

}  // namespace engine
