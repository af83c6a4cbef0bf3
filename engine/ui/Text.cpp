#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool IsRichTag(const std::string& text, std::size_t open, std::size_t& close) {
    static const char* const kTags[] = {"color", "b", "i", "size", "material", "quad"};
    std::size_t p = open + 1;
    if (p < text.size() && text[p] == '/') ++p;
    std::size_t nameEnd = p;
    while (nameEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
    std::string name = text.substr(p, nameEnd - p);
    bool known = false;
    for (const char* t : kTags) known = known || name == t;
    if (!known) return false;
    if (nameEnd >= text.size() || (text[nameEnd] != '>' && text[nameEnd] != '=' && text[nameEnd] != ' ')) return false;
    close = text.find('>', nameEnd);
    return close != std::string::npos;
}

struct Metrics {
    std::shared_ptr<Font> font;
    float size;
    float Advance(char32_t c) const { return font ? font->Advance(c, size) : size * 0.5f; }
    float LineHeight() const { return font ? font->LineHeight(size) : size * 1.15f; }
    float Width(const std::u32string& s) const {
        float w = 0;
        for (char32_t c : s) w += Advance(c);
        return w;
    }
};

}  // namespace

std::string Text::StripRichText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t close = 0;
        if (text[i] == '<' && IsRichTag(text, i, close)) {
            i = close;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Text::PlainText() const { return supportRichText_ ? StripRichText(text_) : text_; }

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::Default(); }

std::vector<std::u32string> Text::Lines(float size, float width) const {
    Metrics m{font(), size};
    std::u32string all = DecodeUtf8(PlainText());
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = all.find(U'\n', start);
        std::u32string para = all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (width <= 0 || horizontalOverflow_ == HorizontalWrapMode::Overflow) {
            lines.push_back(para);
        } else {
            std::u32string line;
            float lineWidth = 0;
            std::size_t i = 0;
            while (i < para.size()) {
                // The next word with the spaces before it.
                std::size_t j = i;
                while (j < para.size() && para[j] == U' ') ++j;
                while (j < para.size() && para[j] != U' ') ++j;
                std::u32string word = para.substr(i, j - i);
                float w = m.Width(word);
                if (lineWidth + w <= width || line.empty()) {
                    if (line.empty()) {
                        std::size_t k = word.find_first_not_of(U' ');
                        word = k == std::u32string::npos ? std::u32string() : word.substr(k);
                        w = m.Width(word);
                    }
                    // A word wider than the line is broken between characters.
                    while (w > width && word.size() > 1) {
                        std::size_t fit = 0;
                        float acc = 0;
                        while (fit < word.size() && acc + m.Advance(word[fit]) <= width) acc += m.Advance(word[fit++]);
                        if (fit == 0) fit = 1;
                        lines.push_back(line + word.substr(0, fit));
                        line.clear();
                        lineWidth = 0;
                        word = word.substr(fit);
                        w = m.Width(word);
                    }
                    line += word;
                    lineWidth += w;
                } else {
                    lines.push_back(line);
                    std::size_t k = word.find_first_not_of(U' ');
                    line = k == std::u32string::npos ? std::u32string() : word.substr(k);
                    lineWidth = m.Width(line);
                }
                i = j;
            }
            lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

bool Text::Fits(int size, float width, float height) const {
    Metrics m{font(), static_cast<float>(size)};
    auto lines = Lines(static_cast<float>(size), width);
    float h = static_cast<float>(lines.size()) * m.LineHeight() * lineSpacing_;
    if (h > height + 1e-3f) return false;
    for (const auto& l : lines) {
        if (m.Width(l) > width + 1e-3f) return false;
    }
    return true;
}

int Text::DrawnFontSize() const {
    if (!resizeTextForBestFit_) return fontSize_;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize_;
    Rect r = rt->rect();
    int lo = std::min(resizeTextMinSize_, resizeTextMaxSize_), hi = std::max(resizeTextMinSize_, resizeTextMaxSize_);
    for (int size = hi; size > lo; --size) {
        if (Fits(size, r.width, r.height)) return size;
    }
    return lo;
}

float Text::preferredWidth() const {
    Metrics m{font(), static_cast<float>(fontSize_)};
    float w = 0;
    for (const auto& l : Lines(static_cast<float>(fontSize_), 0)) w = std::max(w, m.Width(l));
    return w;
}

float Text::preferredHeight() const {
    Metrics m{font(), static_cast<float>(fontSize_)};
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    return static_cast<float>(Lines(static_cast<float>(fontSize_), width).size()) * m.LineHeight() * lineSpacing_;
}

void Text::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    Metrics m{font(), static_cast<float>(fontSize_)};
    auto lines = Lines(static_cast<float>(fontSize_), 0);
    rt->SetSizeDelta({preferredWidth(), static_cast<float>(lines.size()) * m.LineHeight() * lineSpacing_});
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text_)
        .Field("font", &Text::font_)
        .Field("fontSize", &Text::fontSize_)
        .Field("lineSpacing", &Text::lineSpacing_)
        .Field("supportRichText", &Text::supportRichText_)
        .Field("alignment", &Text::alignment_)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit_)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize_)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("verticalOverflow", &Text::verticalOverflow_);
}

ENGINE_REGISTER_COMPONENT(Text, Graphic) { Text::Reflect(t); }

}  // namespace engine
