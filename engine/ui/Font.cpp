/*
 * Loads TrueType and OpenType fonts through stb_truetype and answers metric and bitmap queries
 * from them. LoadFile keeps the raw bytes in the Font and the parsed info in Impl, and the queries
 * scale that info to the requested size. Measuring goes through ForGlyph, which may switch single
 * characters to the shared CJK fallback, while Rasterize draws from the font it is called on. The
 * resource loader is registered during static initialisation.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

// Metrics are in unscaled font units, so each use multiplies them by the em scale. The descent is
// negative below the baseline.
struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
bool fontLoader = false;
// Runs RegisterLoader before main. fontLoader is constant-initialised, so its own initialisation
// cannot later reset the flag.
[[maybe_unused]] const bool loaderAtStartup = (Font::RegisterLoader(), true);
}  // namespace

// Turns UTF-8 into code points without failing: a malformed lead or continuation byte becomes
// U+FFFD.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces, or -1 for a byte that cannot start
        // a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte. For E4 B8 AD, extra is 2 and the mask
        // 0x0F, which leaves 4; the two continuation bytes then build 0x138 and 0x4E2D.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) { ok = false; break; }
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so the bytes after it get their own chance: E4 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    auto font = std::make_shared<Font>();
    // stb_truetype keeps pointing into this buffer, so bytes_ must stay unchanged for as long as
    // the font lives.
    font->bytes_ = ss.str();
    font->file_ = file;
    font->SetName(name);
    font->impl_ = std::make_unique<Impl>();
    const auto* data = reinterpret_cast<const unsigned char*>(font->bytes_.data());
    // A file that could not be opened leaves bytes_ empty and fails here too, before stb reads the
    // header.
    int offset = font->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        Debug::LogError("Font: " + file.string() + " is not a readable font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->impl_->info, &font->impl_->ascent, &font->impl_->descent, &font->impl_->lineGap);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Runs once. A null result is kept as well, so a font installed later is not picked up until
    // restart.
    static std::shared_ptr<Font> font = [] {
        std::filesystem::path p = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) {
            Debug::LogWarning("Font: the default font is not installed (" + p.string() + ")");
            return std::shared_ptr<Font>();
        }
        return LoadFile(p, "DejaVuSans");
    }();
    return font;
}

std::shared_ptr<Font> Font::CjkFallback() {
    static std::shared_ptr<Font> font = [] {
        std::filesystem::path p = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) {
            Debug::LogWarning("Font: the fallback font for Chinese, Japanese and Korean is not installed (" + p.string() + ")");
            return std::shared_ptr<Font>();
        }
        return LoadFile(p, "WenQuanYiMicroHei");
    }();
    return font;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

const Font* Font::ForGlyph(char32_t codepoint) const {
    // Below the CJK ranges a glyph the Latin font lacks stays a box: no fallback lookup.
    if (codepoint < 0x1100 || HasGlyph(codepoint)) return this;
    // The raw pointer stays valid because the static in CjkFallback keeps the font alive.
    const Font* fallback = CjkFallback().get();
    return fallback && fallback != this && fallback->HasGlyph(codepoint) ? fallback : this;
}

float Font::Advance(char32_t codepoint, float size) const {
    const Font* f = ForGlyph(codepoint);
    int advance = 0, bearing = 0;
    // Metrics and scale must both come from the chosen font, since fonts differ in units per em.
    stbtt_GetCodepointHMetrics(&f->impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&f->impl_->info, size);
}

float Font::Ascent(float size) const { return impl_->ascent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }

// Does not consult the fallback: callers pick the font with ForGlyph first, or the advance may
// differ from the measured one.
Font::GlyphBitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap g;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    g.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    g.x0 = x0;
    g.y0 = y0;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    // A blank glyph such as a space has an empty box: coverage stays empty, but the advance is
    // still valid.
    if (g.width > 0 && g.height > 0)
        stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, scale, scale, static_cast<int>(codepoint));
    return g;
}

float Font::LineHeight(float size) const {
    // Subtracting the negative descent adds it: ascent 1900, descent -480 and gap 0 give 2380
    // units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

// Plain sum of advances, without kerning.
float Font::MeasureWidth(const std::u32string& text, float size) const {
    float w = 0;
    for (char32_t c : text) w += Advance(c, size);
    return w;
}

void Font::RegisterLoader() {
    if (fontLoader) return;
    fontLoader = true;
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::filesystem::path& f, const std::string& p) {
        // The asset is named after the last path part: "fonts/Title" becomes "Title".
        auto slash = p.find_last_of('/');
        return LoadFile(f, slash == std::string::npos ? p : p.substr(slash + 1));
    });
}

}  // namespace engine
