#pragma once
// A TrueType font used to measure text (best fit, preferred sizes) and, by the renderer,
// to draw it. Sizes are in canvas units per em. A glyph the font lacks comes from the
// fallback font that covers Chinese, Japanese and Korean, per glyph, for measuring and
// drawing alike.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"

namespace engine {

class Font : public Asset {
public:
    ~Font() override;
    // Null (and one logged line) when the file is not a readable font.
    static std::shared_ptr<Font> LoadFile(const std::filesystem::path& file, const std::string& name);
    // DejaVu Sans from the system's fonts; null when it is not installed.
    static std::shared_ptr<Font> Default();
    // WenQuanYi Micro Hei from the system's fonts; null (one logged line) when missing.
    static std::shared_ptr<Font> CjkFallback();

    const std::filesystem::path& file() const { return file_; }
    const std::string& bytes() const { return bytes_; }
    float Advance(char32_t codepoint, float size) const;
    float LineHeight(float size) const;
    float MeasureWidth(const std::u32string& text, float size) const;
    // Distance from the top of a line to the baseline.
    float Ascent(float size) const;
    bool HasGlyph(char32_t codepoint) const;
    // This font when it has the glyph, else the fallback when that has it, else this font.
    const Font* ForGlyph(char32_t codepoint) const;

    // A glyph's coverage at a size in pixels per em: one byte a pixel, rows top-down.
    // x0, y0 place its top-left corner from the pen on the baseline (y down); advance in pixels.
    struct GlyphBitmap {
        int width = 0, height = 0, x0 = 0, y0 = 0;
        float advance = 0;
        std::vector<unsigned char> coverage;
    };
    GlyphBitmap Rasterize(char32_t codepoint, float pixelSize) const;

    static void RegisterLoader();

private:
    struct Impl;
    std::filesystem::path file_;
    std::string bytes_;
    std::unique_ptr<Impl> impl_;
};

std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
