// A pet shown in a window, as drawn by OpenGL in an off-screen window: its pixels reach the
// screen inside the window, over the window's panel and under the buttons drawn after it.
#include <string>

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Texture2D.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/views/ShopView.h"
#include "ui/views/SkinRewardView.h"

namespace {

class WindowModelPictureTest : public uitest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        engine::WindowOptions o;
        o.width = 360;
        o.height = 640;
        o.hidden = true;
        o.title = "window model test";
        ASSERT_TRUE(engine::Window::Open(o)) << "no OpenGL context through SDL's offscreen driver";
        engine::Screen::SetResolution(o.width, o.height);
        ShopView::CurrentChooseIndex = -1;
    }
    void TearDown() override {
        engine::Window::Close();
        engine::Renderer::SetBackend(nullptr);
        WindowsTest::TearDown();
    }

    static engine::Texture2D Screenshot() {
        engine::Texture2D shot(engine::Screen::width(), engine::Screen::height());
        engine::RenderTexture::SetActive(nullptr);
        shot.ReadPixels({0, 0, static_cast<float>(shot.width()), static_cast<float>(shot.height())}, 0, 0);
        return shot;
    }

    static engine::Rect ScreenRect(engine::Transform* t) {
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (!rt) return {};
        auto c = rt->GetWorldCorners();
        return engine::Rect::MinMax({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)}, {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
    }

    // Draws the same frame once with the pet under the node and once without it; the pixels
    // that change are the pet's. Expects many of them, all inside `inside` and none inside
    // `above` (a widget drawn after the pet).
    void ExpectPetDrawn(engine::Transform* petNode, engine::Transform* inside, engine::Transform* above) {
        ASSERT_NE(petNode, nullptr);
        ASSERT_GT(petNode->childCount(), 0) << "no pet under " << petNode->name();
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect window = ScreenRect(inside), widget = ScreenRect(above);
        engine::Renderer::DrawFrame();
        const engine::Texture2D with = Screenshot();
        petNode->GetChild(0)->gameObject()->SetActive(false);
        engine::Renderer::DrawFrame();
        const engine::Texture2D without = Screenshot();
        int changed = 0, outside = 0, overWidget = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                const engine::Color a = with.GetPixel(x, y), b = without.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f) continue;
                ++changed;
                const engine::Vector2 p{x + 0.5f, y + 0.5f};
                if (!window.Contains(p)) ++outside;
                if (widget.Contains(p)) ++overWidget;
            }
        }
        EXPECT_GT(changed, 1000) << "the pet's pixels reach the screen";
        EXPECT_EQ(outside, 0) << "the pet stays inside its window";
        EXPECT_EQ(overWidget, 0) << "the widget drawn after the pet stays on top";
    }
};

TEST_F(WindowModelPictureTest, TheRewardPopupsPetShowsOnItsPanel) {
    auto* popup = UIManager::OpenWindow<SkinRewardView>(-1, engine::Args::Of(2, true, true));
    ASSERT_NE(popup, nullptr);
    Step(2);
    ExpectPetDrawn(popup->PetModel.get(), popup->transform()->Find("Node/Panel"), popup->SureButton.get());
}

TEST_F(WindowModelPictureTest, TheShopsPetTabPreviewsItsPet) {
    auto* shop = UIManager::OpenWindow<ShopView>();
    ASSERT_NE(shop, nullptr);
    Step();
    Click(shop, "ButtonNode/PetButton/Bg");
    Step();
    ExpectPetDrawn(shop->PetModel.get(), shop->transform()->Find("ModelNode"), shop->transform()->Find("ButtonNode/PetButton/Bg"));
}

}  // namespace
