#pragma once
// A text drawn in a rectangle. Rich-text tags (<color=#ff0000>, <b>, <i>, <size=..>,
// <link="id">..</link>) stay in the text; they are left out when the text is measured. With best fit on, the drawn
// size is the largest size from resizeTextMinSize to resizeTextMaxSize at which the
// wrapped text fits the rectangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// A linked run of the text: characters begin .. end (exclusive) of the plain text.
struct TextLink {
    std::string id;
    std::size_t begin = 0, end = 0;
};

// How one character of the plain text is drawn: the colour and size its rich-text tags give.
struct TextStyle {
    Color color;
    float size = 0;
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    // The content's font, or the default font when none is set.
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool v) { supportRichText_ = v; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool v) { resizeTextForBestFit_ = v; }
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int s) { resizeTextMinSize_ = s; }
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int s) { resizeTextMaxSize_ = s; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }

    // The text without rich-text tags (the text itself when rich text is off).
    std::string PlainText() const;
    // The size the text is drawn at: the best-fit size, or fontSize.
    int DrawnFontSize() const;
    // The lines as drawn at a size within a width (no limit when width <= 0).
    std::vector<std::u32string> Lines(float size, float width) const;
    // The same lines as character ranges of the plain text.
    std::vector<std::pair<std::size_t, std::size_t>> LineSpans(float size, float width) const;
    std::vector<TextLink> Links() const;
    // One style per character of the plain text; baseSize where no size tag applies.
    std::vector<TextStyle> PlainStyles(const Color& baseColor, float baseSize) const;
    // The id of the link drawn under a screen point, or "" (camera null on overlay canvases).
    std::string FindLinkAt(const Vector2& screenPoint, const Camera* camera) const;
    float preferredWidth() const;
    float preferredHeight() const;
    void SetNativeSize() override;

    static std::string StripRichText(const std::string& text);
    static std::u32string StripRichText(const std::u32string& text, std::vector<TextLink>* links);
    static void Reflect(TypeBuilder<Text>& t);

private:
    bool Fits(int size, float width, float height) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1;
    bool supportRichText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace engine
