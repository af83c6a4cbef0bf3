#pragma once
// Glyphs rasterised from a font at one size in pixels, packed in rows into textures of
// 512 x 512 (white, the glyph's coverage in alpha). One atlas per font and size, made on
// first use and kept for the process; a full page opens another. Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Texture2D.h"

namespace engine {

struct AtlasGlyph {
    std::shared_ptr<Texture2D> page;  // null for a glyph without pixels (a space)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    // Top-left corner from the pen on the baseline, in pixels, y down.
    int x0 = 0, y0 = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;

    // The atlas of a font at a size in pixels per em (1 .. 512).
    static GlyphAtlas& For(const Font& font, int pixelSize);
    // Glyphs the font lacks come out as the font's missing-glyph box.
    const AtlasGlyph& Glyph(char32_t codepoint);
    int pixelSize() const { return pixelSize_; }
    std::size_t pageCount() const { return pages_.size(); }
    // Uploads pages that changed (Texture2D::Apply); the renderer calls it before drawing.
    void ApplyChanges();
    static void ApplyAll();

    GlyphAtlas(const Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {}

private:
    const Font& font_;
    int pixelSize_;
    std::map<char32_t, AtlasGlyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    std::vector<bool> dirty_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};

}  // namespace engine
