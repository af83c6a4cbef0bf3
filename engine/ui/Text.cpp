/*
 * Turns tagged UTF-8 text into plain characters, styles, link ranges and lines, and measures them.
 * StripRichText removes the tags and notes where links lie, PlainStyles gives one style per
 * remaining character, and LineSpans cuts the same characters into lines. Their results fit
 * together because they all count UTF-32 characters of the plain text. Sizes and link hits are
 * worked out from those lines through Metrics. No layout is kept, so each query decodes and breaks
 * the text again with the current settings.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The tag starting at open, when it is one of the rich-text tags; close is its '>'.
bool IsRichTag(const std::u32string& text, std::size_t open, std::size_t& close, std::u32string& name, bool& closing,
               std::u32string& value) {
    // Names are compared exactly, so <B> is not a tag and stays in the text as ordinary
    // characters.
    static const char* const kTags[] = {"color", "b", "i", "size", "material", "quad", "link"};
    std::size_t p = open + 1;
    closing = p < text.size() && text[p] == U'/';
    if (closing) ++p;
    std::size_t nameEnd = p;
    while (nameEnd < text.size() && text[nameEnd] < 128 && std::isalpha(static_cast<int>(text[nameEnd]))) ++nameEnd;
    name = text.substr(p, nameEnd - p);
    bool known = false;
    for (const char* t : kTags) known = known || name == std::u32string(t, t + std::char_traits<char>::length(t));
    if (!known) return false;
    // The name must end at '>', '=' or a space, so "<b" at the end of the text is plain text.
    // After a space the attributes are skipped and value stays empty.
    if (nameEnd >= text.size() || (text[nameEnd] != U'>' && text[nameEnd] != U'=' && text[nameEnd] != U' ')) return false;
    close = text.find(U'>', nameEnd);
    if (close == std::u32string::npos) return false;
    value.clear();
    if (text[nameEnd] == U'=') {
        value = text.substr(nameEnd + 1, close - nameEnd - 1);
        // Removes one pair of matching quotes. The size check keeps a lone quote from counting as
        // both the front and the back, which would make size() - 2 wrap around.
        if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    return true;
}

// Writes one to four bytes per character, the lead byte carrying the top bits and each following
// byte six more. U+20AC takes the three-byte branch and becomes E2 82 AC.
std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that stays on the line of the character before it, and punctuation that
// stays with the character after it.
bool IsClosing(char32_t c) {
    static const std::u32string closing = U"\uFF0C\u3002\u3001\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u300B\u3009\u3015\uFF3D\uFF5D\u201D\u2019\u2026\u30FC\u3005\u309D\u309E\u30FD\u30FE,.!?;:)]}%";
    return closing.find(c) != std::u32string::npos;
}
bool IsOpening(char32_t c) {
    static const std::u32string opening = U"\uFF08\u300C\u300E\u3010\u300A\u3008\u3014\uFF3B\uFF5B\u201C\u2018([{";
    return opening.find(c) != std::u32string::npos;
}

// Lines may break between two characters without a space when either is Chinese, Japanese
// or Korean, unless that would start a line with closing punctuation or end one with an
// opening one.
bool BreakBetween(char32_t before, char32_t after) {
    return (IsCjk(before) || IsCjk(after)) && !IsClosing(after) && !IsOpening(before);
}

// Finds the end of the unbreakable run at start. The result is at least start + 1, which keeps the
// loop in LineSpans moving. A run of Chinese characters gives words of one character each, except
// where punctuation has to stay with its neighbour.
std::size_t WordEnd(const std::u32string& s, std::size_t start, std::size_t end) {
    std::size_t k = start + 1;
    while (k < end && s[k] != U' ' && !BreakBetween(s[k - 1], s[k])) ++k;
    return k;
}

// The match is case-sensitive, and out is left untouched when the name is unknown.
bool NamedColor(const std::u32string& name, Color& out) {
    static const std::pair<const char32_t*, Color> names[] = {
        {U"red", {1, 0, 0, 1}},       {U"green", {0, 0.5f, 0, 1}},  {U"lime", {0, 1, 0, 1}},
        {U"blue", {0, 0, 1, 1}},      {U"white", {1, 1, 1, 1}},     {U"black", {0, 0, 0, 1}},
        {U"yellow", {1, 1, 0, 1}},    {U"cyan", {0, 1, 1, 1}},      {U"magenta", {1, 0, 1, 1}},
        {U"grey", {0.5f, 0.5f, 0.5f, 1}}, {U"gray", {0.5f, 0.5f, 0.5f, 1}}, {U"orange", {1, 0.65f, 0, 1}},
        {U"purple", {0.5f, 0, 0.5f, 1}}, {U"brown", {0.65f, 0.16f, 0.16f, 1}}};
    for (const auto& [n, c] : names) {
        if (name == n) {
            out = c;
            return true;
        }
    }
    return false;
}

// Measures characters at one size. Without a font it falls back to fixed proportions: at size 20
// each character is 10 wide and a line is 23 high.
struct Metrics {
    std::shared_ptr<Font> font;
    float size;
    float Advance(char32_t c) const { return font ? font->Advance(c, size) : size * 0.5f; }
    float LineHeight() const { return font ? font->LineHeight(size) : size * 1.15f; }
    float Width(const std::u32string& s, std::size_t begin = 0, std::size_t end = std::u32string::npos) const {
        float w = 0;
        // The default end is npos, so it is cut to the string's length here.
        for (std::size_t i = begin; i < std::min(end, s.size()); ++i) w += Advance(s[i]);
        return w;
    }
};

}  // namespace

// Link ranges are taken from the length of the output so far, so they index the plain text and not
// the tagged one. Open links wait on a stack and are reported when they close: an inner link comes
// before the one around it, and a link that is not closed is not reported. links may be null when
// only the text is wanted.
std::u32string Text::StripRichText(const std::u32string& text, std::vector<TextLink>* links) {
    std::u32string out;
    out.reserve(text.size());
    std::vector<TextLink> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t close = 0;
        std::u32string name, value;
        bool closing = false;
        if (text[i] == U'<' && IsRichTag(text, i, close, name, closing, value)) {
            if (links && name == U"link") {
                if (!closing) {
                    open.push_back({EncodeUtf8(value), out.size(), out.size()});
                } else if (!open.empty()) {
                    open.back().end = out.size();
                    links->push_back(open.back());
                    open.pop_back();
                }
            }
            // Lands on the '>', and the loop's own increment then steps past it.
            i = close;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Walks the text with the same tag test as StripRichText, and with rich text off keeps every
// character as PlainText does. The two must agree on what a tag is, or the styles would shift
// against the characters.
std::vector<TextStyle> Text::PlainStyles(const Color& baseColor, float baseSize) const {
    const std::u32string text = DecodeUtf8(text_);
    std::vector<TextStyle> out;
    out.reserve(text.size());
    std::vector<Color> colors{baseColor};
    std::vector<float> sizes{baseSize};
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t close = 0;
        std::u32string name, value;
        bool closing = false;
        if (supportRichText_ && text[i] == U'<' && IsRichTag(text, i, close, name, closing, value)) {
            if (name == U"color") {
                if (closing) {
                    // The base colour stays at the bottom of the stack, so surplus closing tags do
                    // no harm and back() is valid.
                    if (colors.size() > 1) colors.pop_back();
                } else {
                    Color c = colors.back();
                    if (!Color::TryParseHtml(EncodeUtf8(value), c)) NamedColor(value, c);
                    // Tags fade together with the whole text: an opaque red tag over a base alpha
                    // of 0.5 gives red at 0.5.
                    c.a *= baseColor.a;
                    colors.push_back(c);
                }
            } else if (name == U"size") {
                if (closing) {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    float size = 0;
                    const std::string v = EncodeUtf8(value);
                    std::from_chars(v.data(), v.data() + v.size(), size);
                    // Parsing stops at the first character that is not part of a number, so "24px"
                    // gives 24. An unreadable, zero or negative size repeats the enclosing one; it
                    // is still pushed so that the closing tag has its own entry to remove.
                    sizes.push_back(size > 0 ? size : sizes.back());
                }
            }
            i = close;
            continue;
        }
        out.push_back({colors.back(), sizes.back()});
    }
    return out;
}

std::string Text::StripRichText(const std::string& text) { return EncodeUtf8(StripRichText(DecodeUtf8(text), nullptr)); }

std::string Text::PlainText() const { return supportRichText_ ? StripRichText(text_) : text_; }

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::Default(); }

// Splits at newlines first, then fills each paragraph word by word when wrapping. The newline
// belongs to no span, and a trailing one adds an empty line: "a\n" gives (0,1) and (2,2). Empty
// text gives one empty span, so there is at least one line.
std::vector<std::pair<std::size_t, std::size_t>> Text::LineSpans(float size, float width) const {
    Metrics m{font(), size};
    const std::u32string all = DecodeUtf8(PlainText());
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    const bool wrap = width > 0 && horizontalOverflow_ == HorizontalWrapMode::Wrap;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = all.find(U'\n', start);
        const std::size_t paraEnd = nl == std::u32string::npos ? all.size() : nl;
        if (!wrap) {
            spans.emplace_back(start, paraEnd);
        } else {
            std::size_t lineBegin = start, lineEnd = start;
            float lineWidth = 0;
            bool lineEmpty = true;
            // Starts a line with the word at [wordStart, wordEnd); a word wider than the
            // line is broken between characters.
            auto beginLine = [&](std::size_t wordStart, std::size_t wordEnd) {
                std::size_t b = wordStart;
                float w = m.Width(all, b, wordEnd);
                // With characters 10 wide and a width of 25, a word of six characters emits two
                // spans of two, and the last two open the current line, where more words may
                // follow.
                while (w > width && wordEnd - b > 1) {
                    std::size_t fit = b;
                    float acc = 0;
                    while (fit < wordEnd && acc + m.Advance(all[fit]) <= width) acc += m.Advance(all[fit++]);
                    // Takes one character even if it is wider than the line; otherwise b would not
                    // advance and the loop would not end.
                    if (fit == b) fit = b + 1;
                    spans.emplace_back(b, fit);
                    b = fit;
                    w = m.Width(all, b, wordEnd);
                }
                lineBegin = b;
                lineEnd = wordEnd;
                lineWidth = w;
                lineEmpty = false;
            };
            std::size_t i = start;
            while (i < paraEnd) {
                // Spaces are gathered in front of the word they precede, so those at a wrap or at
                // the start of a paragraph fall outside the spans.
                std::size_t j = i;
                while (j < paraEnd && all[j] == U' ') ++j;
                const std::size_t wordStart = j;
                if (j < paraEnd) j = WordEnd(all, j, paraEnd);
                if (lineEmpty) {
                    if (wordStart < j) beginLine(wordStart, j);
                } else {
                    // Measured from i so that the spaces between the words count. With characters
                    // 10 wide and a width of 50, "ab cd" fits exactly (20 + 30), while "ab cde"
                    // needs 60 and breaks into (0,2) and (3,6).
                    float w = m.Width(all, i, j);
                    if (lineWidth + w <= width) {
                        lineEnd = j;
                        lineWidth += w;
                    } else {
                        spans.emplace_back(lineBegin, lineEnd);
                        beginLine(wordStart, j);
                    }
                }
                i = j;
            }
            // Emits the line still being filled. A paragraph with no words gives an empty span, so
            // blank lines keep their height.
            spans.emplace_back(lineBegin, lineEmpty ? lineBegin : lineEnd);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return spans;
}

std::vector<std::u32string> Text::Lines(float size, float width) const {
    const std::u32string all = DecodeUtf8(PlainText());
    std::vector<std::u32string> lines;
    for (auto [b, e] : LineSpans(size, width)) lines.push_back(all.substr(b, e - b));
    return lines;
}

// With rich text off the tags are ordinary characters, so there are no links.
std::vector<TextLink> Text::Links() const {
    std::vector<TextLink> links;
    if (supportRichText_) StripRichText(DecodeUtf8(text_), &links);
    return links;
}

// Lays the text out at its drawn size, finds the line from the distance below the top of the text
// block, then walks that line's advances to the character under the point. A point beside, above
// or below the lines gives an empty id.
std::string Text::FindLinkAt(const Vector2& screenPoint, const Camera* camera) const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    auto links = Links();
    if (links.empty()) return {};
    Vector2 local;
    if (!rt->ScreenPointToLocalPoint(screenPoint, camera, local)) return {};
    const Rect r = rt->rect();
    const float size = static_cast<float>(DrawnFontSize());
    Metrics m{font(), size};
    const std::u32string all = DecodeUtf8(PlainText());
    auto spans = LineSpans(size, r.width);
    const float lineHeight = m.LineHeight() * lineSpacing_;
    const float total = lineHeight * static_cast<float>(spans.size());
    // The anchors are numbered row by row, so a / 3 is the row and a % 3 the column: LowerCenter
    // is 7, giving row 2 and column 1.
    const int a = static_cast<int>(alignment_);
    // Y grows upwards. In a rectangle from 0 to 100 with two lines of 20, the block's top is at
    // 100 for upper, 70 for middle and 40 for lower.
    const float top = a / 3 == 0 ? r.yMax() : (a / 3 == 1 ? r.center().y + total / 2 : r.yMin() + total);
    const float fromTop = top - local.y;
    // Checked before the division and the cast below: a zero line height cannot divide, and a
    // negative distance has no line index.
    if (fromTop < 0 || lineHeight <= 0) return {};
    const auto line = static_cast<std::size_t>(fromTop / lineHeight);
    if (line >= spans.size()) return {};
    auto [b, e] = spans[line];
    const float w = m.Width(all, b, e);
    float x = a % 3 == 0 ? r.xMin() : (a % 3 == 1 ? r.center().x - w / 2 : r.xMax() - w);
    for (std::size_t k = b; k < e; ++k) {
        float next = x + m.Advance(all[k]);
        if (local.x >= x && local.x < next) {
            // Inner links come first in the list, so the innermost one under the point wins.
            for (const auto& link : links) {
                if (k >= link.begin && k < link.end) return link.id;
            }
            return {};
        }
        x = next;
    }
    return {};
}

// Widths are checked as well as the height, because lines are not wrapped in overflow mode and a
// single character can be wider than the rectangle. The small tolerance absorbs rounding in the
// sums.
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
    // Tries sizes from the largest down, laying out the text each time, so a range of 10 to 40 can
    // take 30 layouts. The smallest size is returned without a test, even if the text overflows at
    // it.
    for (int size = hi; size > lo; --size) {
        if (Fits(size, r.width, r.height)) return size;
    }
    return lo;
}

float Text::preferredWidth() const {
    Metrics m{font(), static_cast<float>(fontSize_)};
    float w = 0;
    // A width of 0 turns wrapping off, so only newlines in the text end a line.
    for (const auto& l : Lines(static_cast<float>(fontSize_), 0)) w = std::max(w, m.Width(l));
    return w;
}

// Depends on the current width of the rectangle, since wrapping decides the number of lines.
// Without a RectTransform the width is 0 and nothing wraps.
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
    // Laid out without wrapping, so the height counts only the lines made by newlines, unlike
    // preferredHeight.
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
