#pragma once
// Windows on the packaged UI root, on a 1080 x 1920 screen (canvas units are pixels), and
// clicks through the engine's event system.
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineTest.h"
#include "ui/UIManager.h"

namespace uitest {

class ViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    // The screen point at the centre of a node's rectangle.
    static engine::Vector2 CenterOf(engine::Transform* t) {
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (!rt) return {0, 0};
        auto c = rt->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // Press and release at a point, one frame each, then one more frame.
    void ClickAt(engine::Vector2 at) {
        engine::Input::InjectPointerDown(at);
        Step();
        engine::Input::InjectPointerUp(at);
        Step();
        Step();
    }

    // Clicks the centre of the node at path under the window's root; fails the test when
    // the node is missing.
    void Click(engine::Component* window, const std::string& path) {
        ASSERT_NE(window, nullptr) << "no window to click " << path;
        engine::Transform* t = window->transform()->Find(path);
        ASSERT_NE(t, nullptr) << "no node " << path;
        ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << path << " is hidden";
        ClickAt(CenterOf(t));
    }
};

}  // namespace uitest
