// The canvas as drawn: a window-like panel with English and Chinese text, a mask, filled
// and tiled images, 3D models held in a canvas, and the pointer landing where a button is
// drawn.
#include <cmath>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/PictureFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Vector2;

// A test opens the window, makes the canvas, hangs elements under it with Element and Label, and
// calls Step before Screenshot, because the screenshot reads what was last drawn. Siblings are
// drawn in the order they were added, so creation order decides what covers what.
class CanvasPictureTest : public picturetest::PictureTest {
protected:
    // Injected pointer events live in static input state, so it is cleared here to keep one test's
    // presses out of the next. The base class then closes the window and drops the backend.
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
        // With both anchors at the parent's lower-left corner, the position counts from the direct
        // parent, which matters for nested elements: a child at {60, 30} in a parent whose corner
        // is at {10, 34} is centred on {70, 64}.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        go->AddComponent<Image>()->SetColor(color);
        return go;
    }

    // Places a text rectangle the way Element places an image, with the text centred inside it.
    // Labels are taken out of raycasting so that one lying over another element does not become
    // the pointer's hit.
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
    // Both fonts are checked before anything is drawn, because the stored picture depends on their
    // glyphs and a missing font would otherwise show up only as a puzzling mismatch.
    ASSERT_TRUE(engine::Font::Default()) << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(engine::Font::CjkFallback()) << "fonts-wqy-microhei is not installed";
    OpenWindow(256, 256);
    engine::Canvas* canvas = MakeCanvas({1080, 1080});
    GameObject* panel = Element("Panel", canvas->transform(), {540, 540}, {900, 800}, {0.2f, 0.4f, 0.8f, 1});
    // Label positions count from the panel's corner, which is at {90, 140}, so {450, 620} is {540,
    // 760} on the canvas. At 256 pixels for 1080 units, size 110 comes to about 26 pixels.
    Label(panel->transform(), "Marrow Vale", {450, 620}, {860, 160}, 110, Color::White());
    Label(panel->transform(), "开始游戏，好吗？", {450, 400}, {860, 160}, 90, {1, 0.9f, 0.2f, 1});
    Label(panel->transform(), "<color=#ff4040>Red</color> <size=60>small</size>", {450, 180}, {860, 160}, 90, Color::White());
    Step();
    ExpectMatchesReference(Screenshot(), "canvas_text");
}

TEST_F(CanvasPictureTest, DrawnTextFitsTheWidthBestFitMeasured) {
    OpenWindow(256, 256);
    engine::Canvas* canvas = MakeCanvas({256, 256});
    // Twelve full-width characters at size 60 would take about 720 units on one line, far more
    // than the 200 given, so best fit has to settle on a smaller size.
    engine::Text* t = Label(canvas->transform(), "你好世界你好世界你好世界", {128, 128}, {200, 40}, 60, Color::White());
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(4);
    t->SetResizeTextMaxSize(60);
    Step();
    engine::Texture2D shot = Screenshot();
    // Lit pixels stay inside the text's rectangle (x 28 .. 228), and the text reaches
    // within a glyph of both sides: the size chosen by measuring is the size drawn.
    int minX = 256, maxX = -1;
    // The text is white on 0.15 grey, so red above 0.5 marks a text pixel. The bounds start
    // inverted: if nothing is lit, maxX stays at -1 and the assertion below stops the test.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (shot.GetPixel(x, y).r > 0.5f) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, 0) << "nothing drawn";
    // A pixel or so of slack outside the rectangle allows for soft glyph edges. The two checks
    // against DrawnFontSize catch the opposite error, text drawn much smaller than the space it
    // was measured for.
    EXPECT_GE(minX, 27);
    EXPECT_LE(maxX, 229);
    EXPECT_LT(minX, 28 + t->DrawnFontSize());
    EXPECT_GT(maxX, 228 - t->DrawnFontSize());
}

TEST_F(CanvasPictureTest, MaskClipsDrawingAsItClipsTheHitTest) {
    OpenWindow(128, 128);
    engine::Canvas* canvas = MakeCanvas({128, 128});
    // The viewport covers x 10 to 70 and y 34 to 94, and the mask added to it clips its children
    // to that area.
    GameObject* viewport = Element("Viewport", canvas->transform(), {40, 64}, {60, 60}, {0.5f, 0.5f, 0.5f, 1});
    viewport->AddComponent<engine::Mask>();
    // Centred on {70, 64}, the item runs from x 20 to 120 and y 54 to 74, so the viewport's right
    // edge at x 70 cuts it in half.
    GameObject* item = Element("Item", viewport->transform(), {60, 30}, {100, 20}, {1, 0, 0, 1});  // spills out right
    Step();
    engine::Texture2D shot = Screenshot();
    ExpectMatchesReference(shot, "canvas_mask");
    auto* es = engine::EventSystem::current();
    // The canvas is one unit per pixel, so the same point serves the raycast and the pixel lookup.
    // The points at x 50 and 69 lie on the visible half of the item, 72 and 90 on the clipped
    // half, and {40, 80} on the viewport above the item, where neither answer may name the item.
    for (Vector2 p : {Vector2(50, 64), Vector2(69, 64), Vector2(72, 64), Vector2(90, 64), Vector2(40, 80)}) {
        auto hits = es->RaycastAll(p);
        const bool hitItem = !hits.empty() && hits.front().gameObject.get() == item;
        const bool red = Near(shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)), 1, 0, 0);
        EXPECT_EQ(hitItem, red) << "at " << p.x << ", " << p.y;
    }

    // At {40, 80} only the viewport's own image was drawn, so once that is hidden the camera's
    // background must show there.
    viewport->GetComponent<engine::Mask>()->SetShowMaskGraphic(false);
    Step();
    EXPECT_TRUE(Near(Screenshot().GetPixel(40, 80), 0.15f, 0.15f, 0.15f)) << "the mask's own graphic is hidden";
}

// One fill setting to draw. It carries no expected result, because the test compares the pixels
// with what the same image answers from IsFilledAt.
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
    // One image is reused for all cases, so each pass sets all four fill properties and nothing
    // carries over from the case before.
    for (const auto& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        img->SetFillClockwise(c.clockwise);
        Step();
        engine::Texture2D shot = Screenshot();
        int wrong = 0;
        // The image covers pixels 14 to 114 both ways. Sampling from 16 to 109 keeps uv between
        // 0.025 and 0.955, so the probes 0.02 to either side below still fall inside the image.
        for (int y = 16; y < 112; y += 3) {
            for (int x = 16; x < 112; x += 3) {
                // Adding 0.5 takes the pixel's centre, 14 is the image's lower-left corner and 100
                // its size: pixel 64 gives (64.5 - 14) / 100 = 0.505.
                const Vector2 uv{(x + 0.5f - 14) / 100.f, (y + 0.5f - 14) / 100.f};
                // Skip the fill's edges, where a pixel is partly covered.
                bool nearEdge = false;
                // Probes four diagonal neighbours two pixels away. If one of them disagrees with
                // the sample itself, the fill's boundary runs close by and the pixel's colour
                // proves nothing.
                for (float dx : {-0.02f, 0.02f})
                    for (float dy : {-0.02f, 0.02f}) nearEdge = nearEdge || img->IsFilledAt(uv + Vector2(dx, dy)) != img->IsFilledAt(uv);
                if (nearEdge) continue;
                const bool green = shot.GetPixel(x, y).g > 0.5f;
                if (green != img->IsFilledAt(uv)) ++wrong;
            }
        }
        // Mismatches are counted and checked once per case, so a bad fill gives one message naming
        // its settings instead of one for each pixel.
        EXPECT_EQ(wrong, 0) << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // The stored picture shows a radial fill of 0.625, which is 225 degrees. All settings are
    // given again because the image still holds those of the last case.
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(0);
    img->SetFillAmount(0.625f);
    img->SetFillClockwise(true);
    Step();
    ExpectMatchesReference(Screenshot(), "canvas_fill");
}

// A cube held in the canvas between a panel and a button drawn after it: the cube covers
// the panel and the button covers the cube.
GameObject* HeldCube(engine::Transform* parent, Vector2 center, float size, Color color) {
    auto* go = GameObject::Create("Model");
    auto* rt = go->ReplaceTransform<engine::RectTransform>();
    rt->SetParent(parent, false);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({1, 1});
    rt->SetAnchoredPosition(center);
    // The rectangle is 1 x 1 and the scale acts on all three axes, so the child cube comes out
    // with edges of `size` canvas units and keeps its proportions in depth.
    rt->SetLocalScale(engine::Vector3(size));
    auto* cube = GameObject::Create("Cube");
    cube->transform()->SetParent(rt, false);
    cube->AddComponent<engine::MeshRenderer>()->SetColor(color);
    return go;
}

TEST_F(CanvasPictureTest, AModelInTheCanvasStandsOverThePanelAndUnderTheWidgetsAfterIt) {
    OpenWindow(128, 128);
    engine::Canvas* canvas = MakeCanvas({128, 128});
    GameObject* panel = Element("Panel", canvas->transform(), {64, 64}, {100, 100}, {0, 0, 1, 1});
    // The panel's corner is at {14, 14}, so the cube is centred on {64, 64} and covers 44 to 84.
    // The button after it covers x 79 to 109, which leaves a strip from 79 to 84 where both lie.
    HeldCube(panel->transform(), {50, 50}, 40, {1, 0, 0, 1});
    Element("Button", panel->transform(), {80, 50}, {30, 30}, {0, 1, 0, 1});
    Step();
    engine::Texture2D shot = Screenshot();
    auto at = [&](int x, int y) { return shot.GetPixel(x, y); };
    // Inside the cube but left of the button. The model is shaded by light, so red only has to be
    // clearly present, while green and blue must stay near zero.
    const Color model = at(54, 64);
    EXPECT_GT(model.r, 0.3f) << "the model shows over the panel";
    EXPECT_LT(model.g, 0.05f);
    EXPECT_LT(model.b, 0.05f);
    // x 82 is in the strip shared by cube and button, so the colour there tells which was drawn
    // last. The next point, y 100, is above the cube's top at 84 but still on the panel.
    EXPECT_TRUE(Near(at(82, 64), 0, 1, 0)) << "the button drawn after the model covers it";
    EXPECT_TRUE(Near(at(64, 100), 0, 0, 1)) << "the panel around the model";
    EXPECT_TRUE(Near(at(4, 4), 0.15f, 0.15f, 0.15f)) << "the camera's clear colour outside the window";
}

TEST_F(CanvasPictureTest, AClickWhereAButtonIsDrawnClicksIt) {
    // The reference resolution is scaled down to the window, so drawing and the pointer both
    // go through the same scaling.
    OpenWindow(180, 320);
    engine::Canvas* canvas = MakeCanvas({1080, 1920});
    // The backdrop fills the whole canvas, so a click that misses the button still lands on an
    // element, and that element must not trigger the button.
    Element("Backdrop", canvas->transform(), {540, 960}, {1080, 1920}, {0.2f, 0.2f, 0.2f, 1});
    GameObject* go = Element("Play", canvas->transform(), {700, 400}, {300, 150}, {0, 1, 0, 1});
    auto* button = go->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    Step();
    engine::Texture2D shot = Screenshot();
    float sx = 0, sy = 0;
    int n = 0;
    // Averages the positions of the green pixels to find the button's centre from the picture
    // alone, so the click below depends on where it was drawn and not on the layout numbers.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Near(shot.GetPixel(x, y), 0, 1, 0)) sx += static_cast<float>(x), sy += static_cast<float>(y), ++n;
    ASSERT_GT(n, 0) << "the button is not drawn";
    // The loop adds up pixel indices, and a pixel's centre lies half a pixel further on, hence the
    // 0.5. The scale is 180 / 1080 = 1/6, which puts the centre near {116.7, 66.7}.
    const Vector2 drawn{sx / static_cast<float>(n) + 0.5f, sy / static_cast<float>(n) + 0.5f};
    EXPECT_NEAR(drawn.x, 700.f / 6, 1.f);
    EXPECT_NEAR(drawn.y, 400.f / 6, 1.f);

    // Press and release are both queued before any frame runs; the three frames that follow give
    // the event system time to work through them and call the button.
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

// Needs no window: HeadlessBackend keeps the last frame's data, and the test reads the overlay's
// vertices from it. Without the fixture, the test sets the screen size and the backend itself and
// must shut the engine down and clear the backend at the end, since both are shared with later
// tests.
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
        // The anchors keep their defaults here, which centre the 20-unit square on the 100-unit
        // canvas. It therefore runs from 40 to 60, the 40 checked below.
        rt->SetSizeDelta({20, 20});
        e->AddComponent<Image>()->SetColor(c);
        return e;
    };
    make("Back", {1, 0, 0, 1});
    make("Front", {0, 0, 1, 1});
    engine::Engine::Frame(1.f / 60);
    const auto& ui = backend->lastFrame().overlay;
    // Each quad is two triangles with six vertices of its own, so the first vertex belongs to Back
    // and the last to Front.
    ASSERT_EQ(ui.vertices.size(), 12u) << "two quads";
    EXPECT_EQ(ui.vertices.front().color, (Color{1, 0, 0, 1})) << "the back one first";
    EXPECT_EQ(ui.vertices.back().color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(ui.vertices.front().position.x, 40.f);
    engine::Engine::Shutdown();
    engine::Renderer::SetBackend(nullptr);
}

TEST(CanvasHeadlessTest, ModelsHeldInTheCanvasDrawInCanvasOrderAndInNoCameraPass) {
    engine::Screen::SetResolution(100, 100);
    auto backend = std::make_shared<engine::HeadlessBackend>();
    engine::Renderer::SetBackend(backend);
    auto* camGo = GameObject::Create("Camera");
    camGo->AddComponent<engine::Camera>();
    // The camera looks along +z straight at the spot where the canvas holds the cube, so an empty
    // draw list cannot be put down to the cube being out of view.
    camGo->transform()->SetPosition({50, 50, -200});
    auto* go = GameObject::Create("Canvas");
    go->ReplaceTransform<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->SetReferenceResolution({100, 100});
    auto quad = [&](const char* name) {
        auto* e = GameObject::Create(name);
        auto* rt = e->ReplaceTransform<engine::RectTransform>();
        rt->SetParent(go->transform(), false);
        rt->SetSizeDelta({20, 20});
        e->AddComponent<Image>();  // all white: one texture, so only a model splits the batch
        return e;
    };
    quad("Back");
    HeldCube(go->transform(), {50, 50}, 10, {1, 0, 0, 1});
    quad("Front");
    engine::Engine::Frame(1.f / 60);
    const engine::RenderFrame& frame = backend->lastFrame();
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_TRUE(frame.passes[0].draws.empty()) << "the camera does not draw the canvas's model";
    const auto& ui = frame.overlay;
    ASSERT_EQ(ui.batches.size(), 2u) << "the model seals the batch before it";
    ASSERT_EQ(ui.models.size(), 1u);
    // A model's batch index names the batch it is drawn before: Back is batch 0, then comes the
    // cube, then Front as batch 1.
    EXPECT_EQ(ui.models[0].batch, 1u) << "after the back quad, before the front one";
    ASSERT_EQ(ui.models[0].pass.draws.size(), 1u);
    EXPECT_FALSE(ui.models[0].pass.fog);
    // The overlay's projection puts the cube's centre at its screen pixel.
    const engine::MeshDraw& d = ui.models[0].pass.draws[0];
    // Carries the cube's own origin through model, view and projection. Dividing by w gives -1 to
    // 1 across the screen, so the centre is 0, and (0 * 0.5 + 0.5) * 100 = 50.
    const engine::Vector4 clip = ui.models[0].pass.projection * ui.models[0].pass.view * d.model * engine::Vector4(0, 0, 0, 1);
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 100, 50, 1e-3);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 100, 50, 1e-3);
    engine::Engine::Shutdown();
    engine::Renderer::SetBackend(nullptr);
}

// Tiles of a tiled image as drawn: rectangles in screen pixels (the canvas is 1:1) and the
// part of the sprite each shows.
struct TileCase {
    const char* name;
    Vector2 size;            // the image's rectangle
    engine::Vector4 border;  // left, bottom, right, top, sprite pixels
    int quads;
    float lastWidth, lastU;  // the top-right tile
};

TEST(CanvasHeadlessTest, TiledImagesRepeatTheSpriteAtItsOwnSize) {
    engine::Screen::SetResolution(400, 400);
    auto backend = std::make_shared<engine::HeadlessBackend>();
    engine::Renderer::SetBackend(backend);
    auto texture = std::make_shared<engine::Texture2D>(40, 40);
    auto sprite = engine::Sprite::Create(texture);
    auto* go = GameObject::Create("Canvas");
    go->ReplaceTransform<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->SetReferenceResolution({400, 400});
    auto* e = GameObject::Create("Tiles");
    auto* rt = e->ReplaceTransform<engine::RectTransform>();
    rt->SetParent(go->transform(), false);
    auto* img = e->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetType(Image::Type::Tiled);
    // In the plain case the tiles are 40, 40 and 20 wide, so the last ends at u 20 / 40 = 0.5. In
    // the bordered case the count is 24, and the top-right tile is a whole 10-pixel corner ending
    // at u 1.
    const TileCase cases[] = {
        // 100 x 40: two whole tiles and half a one.
        {"plain", {100, 40}, {0, 0, 0, 0}, 3, 20, 0.5f},
        // 90 x 50 over a 40 x 40 sprite with 10-pixel borders: 4 corners, edges of 20-pixel
        // tiles (70 wide: 4 across, 30 high: 2 up) and a 4 x 2 centre.
        {"bordered", {90, 50}, {10, 10, 10, 10}, 4 + 2 * 4 + 2 * 2 + 4 * 2, 10, 1.f},
        // Smaller than the sprite: one cut tile.
        {"small", {30, 30}, {0, 0, 0, 0}, 1, 30, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The image holds this same sprite, so a changed border takes effect for it without
        // setting the sprite again.
        sprite->border = c.border;
        rt->SetSizeDelta(c.size);
        engine::Engine::Frame(1.f / 60);
        const auto& ui = backend->lastFrame().overlay;
        // The loop below walks six vertices at a time, so a wrong count has to stop the test here.
        ASSERT_EQ(ui.vertices.size(), static_cast<std::size_t>(c.quads) * 6);
        float area = 0, right = -1e9f, lastU = 0, lastWidth = 0;
        for (std::size_t q = 0; q < ui.vertices.size(); q += 6) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u1 = 0;
            for (std::size_t k = q; k < q + 6; ++k) {
                x0 = std::min(x0, ui.vertices[k].position.x), x1 = std::max(x1, ui.vertices[k].position.x);
                y0 = std::min(y0, ui.vertices[k].position.y), y1 = std::max(y1, ui.vertices[k].position.y);
                u1 = std::max(u1, ui.vertices[k].uv.x);
            }
            // With borders a repeated piece is at most 40 - 10 - 10 = 20 wide; without them a
            // whole 40-pixel sprite repeats.
            EXPECT_LE(x1 - x0, 20.f + 1e-3f + (c.border.x == 0 ? 20.f : 0.f)) << "no tile is stretched past the sprite's size";
            area += (x1 - x0) * (y1 - y0);
            // Keeps the rightmost quad. Among quads that end at the same x the later one wins,
            // which is why near-equal edges are accepted too.
            if (x1 > right + 1e-3f || (std::abs(x1 - right) < 1e-3f)) right = x1, lastU = u1, lastWidth = x1 - x0;
        }
        // A gap lowers the sum and an overlap raises it. The plain case gives 1600 + 1600 + 800 =
        // 4000, which is 100 x 40.
        EXPECT_NEAR(area, c.size.x * c.size.y, 1e-2) << "the tiles cover the rectangle once";
        EXPECT_NEAR(lastWidth, c.lastWidth, 1e-3);
        EXPECT_NEAR(lastU, c.lastU, 1e-4);
    }
    engine::Engine::Shutdown();
    engine::Renderer::SetBackend(nullptr);
}

}  // namespace
