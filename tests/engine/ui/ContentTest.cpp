/*
 * Builds a UI window from a JSON template and checks that fields, sprites and references between
 * elements arrive in the live components. The set-up writes one readable and one broken image
 * under a resource root of its own, so the template can name a good, a missing and an unreadable
 * sprite. The window is then created under the fixture's root, one frame is stepped, and a click
 * is sent through it at the end.
 */
#include <fstream>

#include <stb_image_write.h>

#include "engine/scene/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Json;

class UiContentTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto dir = dataDir / "Resources" / "UI";
        std::filesystem::create_directories(dir);
        // 8 by 4 pixels with 4 channels, 128 bytes; the last argument of stbi_write_png is the row
        // stride, 8 * 4 = 32 bytes.
        unsigned char pixels[8 * 4 * 4];
        for (auto& p : pixels) p = 200;
        ASSERT_TRUE(stbi_write_png((dir / "icon.png").string().c_str(), 8, 4, 4, pixels, 8 * 4));
        // The file exists under the right extension but cannot be decoded, so it fails at a later
        // step than "UI/nothing", which has no file.
        std::ofstream(dir / "broken.png") << "not an image";
        UseResourceRoot(dataDir / "Resources");
    }
};

TEST_F(UiContentTest, WindowTemplateBuildsItsElementsWithFieldsAndAssets) {
    // Sprites are named by resource path without extension, and enum fields are given as numbers.
    // The ScrollRect's content path starts at the window, not at List, and names a child that must
    // exist before the reference can be set.
    const Json window = Json::parse(R"({
      "name": "Window",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
        { "type": "Canvas", "fields": { "overrideSorting": true, "sortingOrder": 20 } },
        { "type": "GraphicRaycaster" } ],
      "children": [
        { "name": "Icon", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [64, 32], "anchoredPosition": [300, 400] } },
            { "type": "Image", "fields": { "sprite": "UI/icon", "type": 3, "fillMethod": 0, "fillAmount": 0.25, "color": "#FF000080" } },
            { "type": "Button" } ] },
        { "name": "Missing", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "sprite": "UI/nothing" } } ] },
        { "name": "Broken", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "sprite": "UI/broken" } } ] },
        { "name": "Label", "components": [ { "type": "RectTransform" },
            { "type": "Text", "fields": { "text": "<color=#00ff00>Hi</color>", "fontSize": 50, "alignment": 4 } } ] },
        { "name": "List", "components": [ { "type": "RectTransform" },
            { "type": "ScrollRect", "fields": { "content": "List/Content", "horizontal": false } } ],
          "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ] } ] } ]
    })");
    GameObject* go = engine::Content::InstantiateJson(window, "test window", root());
    ASSERT_NE(go, nullptr);
    Step();

    auto* icon = go->transform()->Find("Icon")->gameObject();
    // The cast fails if the template's RectTransform did not become the object's transform.
    auto* iconRt = dynamic_cast<engine::RectTransform*>(icon->transform());
    ASSERT_NE(iconRt, nullptr);
    EXPECT_EQ(iconRt->anchoredPosition(), engine::Vector2(300, 400));
    auto* image = icon->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->type(), engine::Image::Type::Filled);
    // The last two digits of #FF000080 are the alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(image->color().a, 128 / 255.f, 1e-3);
    // Replaces the template's 64 by 32 with the sprite's own pixel size, which also proves that
    // the real icon was loaded and not a placeholder.
    image->SetNativeSize();
    EXPECT_EQ(iconRt->sizeDelta(), engine::Vector2(8, 4));

    // What is missing is drawn as the magenta placeholder.
    EXPECT_EQ(go->transform()->Find("Missing")->gameObject()->GetComponent<engine::Image>()->sprite(), engine::Sprite::MissingPlaceholder());
    EXPECT_EQ(logs.Count("UI/nothing"), 1) << logs.Dump();
    EXPECT_EQ(go->transform()->Find("Broken")->gameObject()->GetComponent<engine::Image>()->sprite(), engine::Sprite::MissingPlaceholder());
    EXPECT_EQ(logs.Count("broken.png is not a readable image"), 1) << logs.Dump();

    auto* label = go->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    // The text keeps its colour tags; they are not stripped from what the getter returns.
    EXPECT_EQ(label->text(), "<color=#00ff00>Hi</color>");
    EXPECT_EQ(label->alignment(), engine::TextAnchor::MiddleCenter);
    auto* list = go->transform()->Find("List")->gameObject()->GetComponent<engine::ScrollRect>();
    EXPECT_EQ(list->content(), go->transform()->Find("List/Content"));

    // The window's own canvas sorts above the root and takes clicks.
    auto* canvas = go->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->effectiveSortingOrder(), 20);
    int clicks = 0;
    icon->GetComponent<engine::Button>()->onClick().Add([&] { ++clicks; });
    // The icon is only 8 by 4 by now, so the click point is taken from its own origin. World x and
    // y are passed on as the pointer position, which relies on the two using the same units here.
    engine::Vector3 c = iconRt->TransformPoint({0, 0, 0});
    Click({c.x, c.y});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
