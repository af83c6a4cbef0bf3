/*
 * Exercises what images, text and the video player compute, without rendering anything. Image fill
 * is probed point by point through IsFilledAt, text through its stripped string, fitted size and
 * link lookup, and the player through the list of requests it records. The tests build their
 * elements with the fixture's Element and read results straight back from the component, so no
 * frames are stepped. The text tests measure with the real font, so their expectations are derived
 * from its line height and widths instead of fixed pixel values.
 */
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoPlayer.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::Vector2;

class GraphicsTest : public uitest::UiTest {};

TEST_F(GraphicsTest, FilledImageShowsItsFillAmountFromTheOrigin) {
    auto* image = Element("Bar", root(), {500, 500})->GetComponent<Image>();
    image->SetType(Image::Type::Filled);
    // Out-of-range amounts are clamped on the way in, so the getter returns 1 for 1.5 and 0 for
    // -1.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount(), 1.f);
    image->SetFillAmount(-1.f);
    EXPECT_EQ(image->fillAmount(), 0.f);
    EXPECT_FALSE(image->IsFilledAt({0.5f, 0.5f})) << "nothing shows at 0";

    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 point;
        bool shown;
    };
    using M = Image::FillMethod;
    // Points are fractions of the rectangle with 0,0 at the lower left. Origin 1 fills a
    // horizontal image from the right, so an amount of 0.3 shows x above 0.7: 0.75 is in and 0.65
    // is out. At 0.75 a clockwise Radial360 from the bottom has passed the lower-left, upper-left
    // and upper-right quadrants, which leaves the lower-right one empty.
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, {0.29f, 0.5f}, true},
        {M::Horizontal, 0, true, 0.3f, {0.31f, 0.5f}, false},
        {M::Horizontal, 1, true, 0.3f, {0.75f, 0.5f}, true},
        {M::Horizontal, 1, true, 0.3f, {0.65f, 0.5f}, false},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.6f}, false},
        // Radial 360 from the bottom, clockwise: a quarter covers the lower-left quadrant.
        {M::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, true},
        {M::Radial360, 0, true, 0.25f, {0.8f, 0.3f}, false},
        {M::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, true},
        {M::Radial360, 0, true, 0.75f, {0.8f, 0.7f}, true},
        {M::Radial360, 0, true, 0.75f, {0.8f, 0.3f}, false},
        // Radial 180 from the bottom edge, clockwise: the left half first.
        {M::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, true},
        {M::Radial180, 0, true, 0.5f, {0.8f, 0.5f}, false},
        // Radial 90 from the lower-left corner, clockwise from the left edge.
        {M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, true},
        {M::Radial90, 0, true, 0.5f, {0.8f, 0.2f}, false},
    };
    // One image serves all the cases, so each pass sets method, origin, direction and amount
    // again; a setting left out here would leak in from the case before.
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        EXPECT_EQ(image->IsFilledAt(c.point), c.shown)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount << " at "
            << c.point.x << "," << c.point.y;
    }
    // The radial settings of the last case are still in place; the type alone decides that they no
    // longer cut anything.
    image->SetType(Image::Type::Simple);
    EXPECT_TRUE(image->IsFilledAt({0.9f, 0.9f})) << "only filled images are cut";
}

TEST_F(GraphicsTest, TextKeepsRichTagsAndBestFitShrinksToTheRectangle) {
    auto* go = Element("Label", root(), {500, 500}, {300, 60}, false);
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("<color=#ff0000>Level</color> 12");
    EXPECT_EQ(text->text(), "<color=#ff0000>Level</color> 12");
    EXPECT_EQ(text->PlainText(), "Level 12");
    // Known tags are removed, while a lone "<" and a tag with an unknown name stay in the text as
    // written.
    EXPECT_EQ(engine::Text::StripRichText("a < b <i>c</i> <unknown>"), "a < b c <unknown>");

    // The size checks below call through the font, so a missing font has to end the test here
    // instead of being dereferenced.
    ASSERT_NE(engine::Font::Default(), nullptr) << "the DejaVu fonts are part of the machine set-up";
    text->SetFontSize(50);
    text->SetResizeTextMaxSize(50);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextForBestFit(true);
    EXPECT_EQ(text->DrawnFontSize(), 50) << "a short text fits at the maximum size";

    text->SetText("A much longer caption that cannot fit on one line of three hundred units");
    // The caption must shrink, but not below the minimum, so the result lies in 10 to 49.
    int fitted = text->DrawnFontSize();
    EXPECT_LT(fitted, 50);
    EXPECT_GE(fitted, 10);
    // The fitted size is the largest whose wrapped lines fit.
    auto font = text->font();
    // Wraps the caption at the rectangle's width of 300 and multiplies the line count by the line
    // height, to compare with the rectangle's height of 60. The same sum one size larger must
    // overflow, which proves that the fit did not stop too early.
    float height = text->Lines(static_cast<float>(fitted), 300).size() * font->LineHeight(static_cast<float>(fitted));
    EXPECT_LE(height, 60.f);
    float bigger = text->Lines(fitted + 1.f, 300).size() * font->LineHeight(fitted + 1.f);
    EXPECT_GT(bigger, 60.f);
}

TEST_F(GraphicsTest, VideoPlayerRecordsWhatItIsAskedToPlay) {
    auto* player = engine::GameObject::Create("Video")->AddComponent<engine::VideoPlayer>();
    // The request is recorded while the component is being added, before a clip is set, so no name
    // follows "play ".
    EXPECT_EQ(player->requests(), std::vector<std::string>{"play "}) << "plays on awake";
    player->SetClip("Video/guide");
    player->SetLooping(true);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    // The clip stays set, but Play now names the URL, because the source decides which of the two
    // is used.
    player->SetSource(engine::VideoPlayer::Source::Url);
    player->SetUrl("file:///tmp/x.mp4");
    player->Play();
    player->Stop();
    // The setters add no entries of their own. The extra parentheses keep the commas of the braced
    // list from splitting the macro's arguments.
    EXPECT_EQ(player->requests(), (std::vector<std::string>{"play ", "play Video/guide", "pause", "play file:///tmp/x.mp4", "stop"}));
}

}  // namespace

namespace {

class TextLinkTest : public uitest::UiTest {};

TEST_F(TextLinkTest, FindsTheLinkUnderAPoint) {
    auto* go = Element("Links", root(), {500, 500}, {600, 200}, false);
    auto* text = go->AddComponent<engine::Text>();
    text->SetFontSize(30);
    // Covers both spellings of the tag, with and without quotes, and puts the links on separate
    // lines so that each can be probed by height alone.
    text->SetText("<link=\"https://a.example\">first</link>\n<link=https://b.example>second</link> plain");
    ASSERT_EQ(text->Links().size(), 2u);
    EXPECT_EQ(text->PlainText(), "first\nsecond plain");
    auto font = text->font();
    ASSERT_NE(font, nullptr);
    // Probing at 0.5, 1.5 and 2.5 line heights below the top edge hits the middle of the first
    // line, the second line and the empty space after it, whatever the font's metrics are.
    const float lh = font->LineHeight(30);
    // The rectangle spans 200 .. 800 across and 400 .. 600 up the screen; text starts top-left.
    EXPECT_EQ(text->FindLinkAt({205, 600 - lh * 0.5f}, nullptr), "https://a.example");
    EXPECT_EQ(text->FindLinkAt({205, 600 - lh * 1.5f}, nullptr), "https://b.example");
    // The width of "second p" ends inside the word "plain", so this x is on the second line but
    // past the end of its link.
    const float plainX = 200 + font->MeasureWidth(U"second p", 30);
    EXPECT_EQ(text->FindLinkAt({plainX, 600 - lh * 1.5f}, nullptr), "");
    EXPECT_EQ(text->FindLinkAt({205, 600 - lh * 2.5f}, nullptr), "") << "below the last line";
}

}  // namespace
