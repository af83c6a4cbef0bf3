// The canvas as drawn: a window-like panel with English and Chinese text, a mask, filled
// images, and the pointer landing where a button is drawn.
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/PictureFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vector2;

class CanvasPictureTest : public picturetest::PictureTest {
protected:
    void TearDown() override {
        engine::Input::Reset();
        PictureTest::TearDown();
    }

    // A canvas at the given reference resolution; a camera clears the screen to dark grey.
    engine::Canvas* MakeCanvas(Vector2 reference) {
        auto* camGo = GameObject::Create("Camera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->clearFlags = static_cast<int>(engine::CameraClearFlags::SolidColor);
        cam->backgroundColor = {0.15f, 0.15f, 0.15f, 1};
        auto* go = GameObject::Create("Canvas");
        go->ReplaceTransform<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetReferenceResolution(reference);
        go->AddComponent<engine::GraphicRaycaster>();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        return c;
    }

    // An element placed by its centre in canvas units from the canvas's lower-left corner.
    GameObject* Element(const std::string& name, engine::Transform* parent, Vector2 center, Vector2 size, Color color) {
        auto* go = GameObject::Create(name);
        auto* rt = go->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(parent, false);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        go->AddComponent<Image>()->SetColor(color);
        return go;
    }

    engine::Text* Label(engine::Transform* parent, const std::string& text, Vector2 center, Vector2 size, int fontSize, Color color) {
        auto* go = GameObject::Create("Label");
        auto* rt = go->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(parent, false);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        auto* t = go->AddComponent<engine::Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        t->SetColor(color);
        t->SetAlignment(engine::TextAnchor::MiddleCenter);
        t->SetRaycastTarget(false);
        return t;
    }
};

TEST_F(CanvasPictureTest, WindowWithEnglishAndChineseTextMatchesTheReference) {
    ASSERT_TRUE(engine::Font::Default()) << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(engine::Font::CjkFallback()) << "fonts-wqy-microhei is not installed";
    OpenWindow(256, 256);
    engine::Canvas* canvas = MakeCanvas({1080, 1080});
    GameObject* panel = Element("Panel", canvas->transform(), {540, 540}, {900, 800}, {0.2f, 0.4f, 0.8f, 1});
    Label(panel->transform(), "Marrow Vale", {450, 620}, {860, 160}, 110, Color::White());
    Label(panel->transform(), "开始游戏，好吗？", {450, 400}, {860, 160}, 90, {1, 0.9f, 0.2f, 1});
    Label(panel->transform(), "<color=#ff4040>Red</color> <size=60>small</size>", {450, 180}, {860, 160}, 90, Color::White());
    Step();
    ExpectMatchesReference(Screenshot(), "canvas_text");
}

TEST_F(CanvasPictureTest, DrawnTextFitsTheWidthBestFitMeasured) {
    OpenWindow(256, 256);
    engine::Canvas* canvas = MakeCanvas({256, 256});
    engine::Text* t = Label(canvas->transform(), "你好世界你好世界你好世界", {128, 128}, {200, 40}, 60, Color::White());
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(4);
    t->SetResizeTextMaxSize(60);
    Step();
    engine::Texture2D shot = Screenshot();
    // Lit pixels stay inside the text's rectangle (x 28 .. 228), and the text reaches
    // within a glyph of both sides: the size chosen by measuring is the size drawn.
    int minX = 256, maxX = -1;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (shot.GetPixel(x, y).r > 0.5f) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_GE(minX, 27);
    EXPECT_LE(maxX, 229);
    EXPECT_LT(minX, 28 + t->DrawnFontSize());
    EXPECT_GT(maxX, 228 - t->DrawnFontSize());
}

TEST_F(CanvasPictureTest, MaskClipsDrawingAsItClipsTheHitTest) {
    OpenWindow(128, 128);
    engine::Canvas* canvas = MakeCanvas({128, 128});
    GameObject* viewport = Element("Viewport", canvas->transform(), {40, 64}, {60, 60}, {0.5f, 0.5f, 0.5f, 1});
    viewport->AddComponent<engine::Mask>();
    GameObject* item = Element("Item", viewport->transform(), {60, 30}, {100, 20}, {1, 0, 0, 1});  // spills out right
    Step();
    engine::Texture2D shot = Screenshot();
    ExpectMatchesReference(shot, "canvas_mask");
    auto* es = engine::EventSystem::current();
    for (Vector2 p : {Vector2(50, 64), Vector2(69, 64), Vector2(72, 64), Vector2(90, 64), Vector2(40, 80)}) {
        auto hits = es->RaycastAll(p);
        const bool hitItem = !hits.empty() && hits.front().gameObject.get() == item;
        const bool red = Near(shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)), 1, 0, 0);
        EXPECT_EQ(hitItem, red) << "at " << p.x << ", " << p.y;
    }

    viewport->GetComponent<engine::Mask>()->SetShowMaskGraphic(false);
    Step();
    EXPECT_TRUE(Near(Screenshot().GetPixel(40, 80), 0.15f, 0.15f, 0.15f)) << "the mask's own graphic is hidden";
}

struct FillCase {
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
};

TEST_F(CanvasPictureTest, FilledImagesShowWhatTheirFillTestsSay) {
    OpenWindow(128, 128);
    engine::Canvas* canvas = MakeCanvas({128, 128});
    GameObject* go = Element("Fill", canvas->transform(), {64, 64}, {100, 100}, {0, 1, 0, 1});
    auto* img = go->GetComponent<Image>();
    img->SetType(Image::Type::Filled);
    const FillCase cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.3f, true}, {Image::FillMethod::Horizontal, 1, 0.6f, true},
        {Image::FillMethod::Vertical, 1, 0.45f, true},  {Image::FillMethod::Radial90, 2, 0.7f, true},
        {Image::FillMethod::Radial180, 1, 0.35f, false}, {Image::FillMethod::Radial360, 0, 0.25f, true},
        {Image::FillMethod::Radial360, 3, 0.8f, false},
    };
    for (const auto& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        img->SetFillClockwise(c.clockwise);
        Step();
        engine::Texture2D shot = Screenshot();
        int wrong = 0;
        for (int y = 16; y < 112; y += 3) {
            for (int x = 16; x < 112; x += 3) {
                const Vector2 uv{(x + 0.5f - 14) / 100.f, (y + 0.5f - 14) / 100.f};
                // Skip the fill's edges, where a pixel is partly covered.
                bool nearEdge = false;
                for (float dx : {-0.02f, 0.02f})
                    for (float dy : {-0.02f, 0.02f}) nearEdge = nearEdge || img->IsFilledAt(uv + Vector2(dx, dy)) != img->IsFilledAt(uv);
                if (nearEdge) continue;
                const bool green = shot.GetPixel(x, y).g > 0.5f;
                if (green != img->IsFilledAt(uv)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.625f);
    img->SetFillClockwise(true);
    Step();
    ExpectMatchesReference(Screenshot(), "canvas_fill");
}

TEST_F(CanvasPictureTest, AClickWhereAButtonIsDrawnClicksIt) {
    // The reference resolution is scaled down to the window, so drawing and the pointer both
    // go through the same scaling.
    OpenWindow(180, 320);
    engine::Canvas* canvas = MakeCanvas({1080, 1920});
    Element("Backdrop", canvas->transform(), {540, 960}, {1080, 1920}, {0.2f, 0.2f, 0.2f, 1});
    GameObject* go = Element("Play", canvas->transform(), {700, 400}, {300, 150}, {0, 1, 0, 1});
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    Step();
    engine::Texture2D shot = Screenshot();
    float sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Near(shot.GetPixel(x, y), 0, 1, 0)) sx += static_cast<float>(x), sy += static_cast<float>(y), ++n;
    ASSERT_GT(n, 0) << "the button is not drawn";
    const Vector2 drawn{sx / static_cast<float>(n) + 0.5f, sy / static_cast<float>(n) + 0.5f};
    EXPECT_NEAR(drawn.x, 700.f / 6, 1.f);
    EXPECT_NEAR(drawn.y, 400.f / 6, 1.f);

    auto click = [&](Vector2 at) {
        engine::Input::InjectPointerDown(at);
        engine::Input::InjectPointerUp(at);
        Step(3);
    };
    click(drawn);
    EXPECT_EQ(clicks, 1);
    click({drawn.x + 26, drawn.y});  // just right of the drawn button (25 pixels wide each side)
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasHeadlessTest, HeadlessBackendKeepsTheCanvasGeometryInDrawingOrder) {
    testsupport::LogCapture logs;
    engine::Screen::SetResolution(100, 100);
    auto backend = std::make_shared<engine::HeadlessBackend>();
    engine::Renderer::SetBackend(backend);
    auto* go = GameObject::Create("Canvas");
    go->ReplaceTransform<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->SetReferenceResolution({100, 100});
    auto make = [&](const char* name, Color c) {
        auto* e = GameObject::Create(name);
        auto* rt = e->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(go->transform(), false);
        rt->SetSizeDelta({20, 20});
        e->AddComponent<Image>()->SetColor(c);
        return e;
    };
    make("Back", {1, 0, 0, 1});
    make("Front", {0, 0, 1, 1});
    engine::Engine::Frame(1.f / 60);
    const auto& ui = backend->lastFrame().overlay;
    ASSERT_EQ(ui.vertices.size(), 12u) << "two quads";
    EXPECT_EQ(ui.vertices.front().color, (Color{1, 0, 0, 1})) << "the back one first";
    EXPECT_EQ(ui.vertices.back().color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(ui.vertices.front().position.x, 40.f);
    engine::Engine::Shutdown();
    engine::Renderer::SetBackend(nullptr);
}

}  // namespace
