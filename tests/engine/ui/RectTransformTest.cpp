/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into a local
 * position and size, and how that relates to screen pixels. Most rectangles are children of one
 * 400 x 200 panel centred on the canvas, so the expected values can be worked out by hand. Later
 * tests resize the parent, move a child by its local position, and compare world corners with what
 * orthographic and perspective cameras calculate.
 */
#include "engine/ui/Camera.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

class RectTransformTest : public uitest::UiTest {
protected:
    RectTransform* Panel() {
        auto* go = engine::GameObject::Create("Panel");
        // The anchors are left at their defaults, so the centred position below depends on those
        // being the middle of the parent.
        auto* rt = go->ReplaceTransform<RectTransform>();
        rt->SetParent(root(), false);
        rt->SetSizeDelta({400, 200});
        rt->SetAnchoredPosition({0, 0});  // centred on the canvas
        return rt;
    }
    RectTransform* Child(RectTransform* parent) {
        auto* rt = engine::GameObject::Create("Child")->ReplaceTransform<RectTransform>();
        rt->SetParent(parent, false);
        return rt;
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    RectTransform* panel = Panel();  // local rect -200..200 x -100..100
    // The first five fields are inputs and the last two are the results expected from them.
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 localPosition, size;
    };
    // The anchor's point in the parent plus the anchored position gives the local position: the
    // lower-left corner -200, -100 plus 10, 5 is -190, -95. The size is the anchors' share of the
    // parent plus the size delta: 400 - 20 by 200 - 10 when stretched both ways, and 400 by 0 + 30
    // when stretched along the top edge.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {10, 5}, {50, 20}},
        {{0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, {-190, -95}, {50, 20}},
        {{1, 1}, {1, 1}, {1, 1}, {50, 20}, {-10, -5}, {190, 95}, {50, 20}},
        // Stretched: the size follows the parent, the size delta is added to it.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {0, 0}, {380, 190}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {0, 100}, {400, 30}},
    };
    for (const Case& c : cases) {
        // A new child for each case, so no setting carries over from the one before.
        RectTransform* rt = Child(panel);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_NEAR(rt->localPosition().x, c.localPosition.x, 1e-4);
        EXPECT_NEAR(rt->localPosition().y, c.localPosition.y, 1e-4);
        EXPECT_NEAR(rt->rect().width, c.size.x, 1e-4);
        EXPECT_NEAR(rt->rect().height, c.size.y, 1e-4);
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-4);
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsChildrenOnTheirAnchors) {
    RectTransform* panel = Panel();
    RectTransform* corner = Child(panel);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-20, -20});
    RectTransform* fill = Child(panel);
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});

    // The panel's upper-right corner moves to 300, 200, so the child anchored 20 inside it lands
    // on 280, 180. The stretched child takes the new width without being touched.
    panel->SetSizeDelta({600, 400});
    EXPECT_NEAR(corner->localPosition().x, 280, 1e-4);
    EXPECT_NEAR(corner->localPosition().y, 180, 1e-4);
    EXPECT_NEAR(fill->rect().width, 600, 1e-4);

    // Moving the rectangle like any transform moves the anchored position with it; local
    // z stays as set.
    corner->SetLocalPosition({0, 0, -800});
    // The anchor lies at x 300 and the pivot is now at 0, so the anchored position becomes 0 -
    // 300.
    EXPECT_NEAR(corner->anchoredPosition().x, -300, 1e-4);
    EXPECT_NEAR(corner->anchoredPosition3D().z, -800, 1e-4);
}

TEST_F(RectTransformTest, WorldCornersAndTheUiCameraAgreeOnScreenPixels) {
    RectTransform* panel = Panel();
    auto corners = panel->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 340, 1e-3);  // 540 - 200
    EXPECT_NEAR(corners[0].y, 860, 1e-3);  // 960 - 100
    EXPECT_NEAR(corners[2].x, 740, 1e-3);
    EXPECT_NEAR(corners[2].y, 1060, 1e-3);

    // An orthographic camera framing the screen maps screen pixels to these world points.
    auto* camGo = engine::GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the screen's height in world units, so 1920 pixels cover 1920 units and one pixel is
    // one unit. With the camera at 540, 960, pixel 340 is 200 left of the centre and maps back to
    // world x 340.
    cam->orthographicSize = 960;
    camGo->transform()->SetPosition({540, 960, -100});
    // The third value is the distance in front of the camera: 100 from z -100 lands on z 0, the
    // plane of the canvas.
    engine::Vector3 world = cam->ScreenToWorldPoint({340, 860, 100});
    EXPECT_NEAR(world.x, 340, 1e-2);
    EXPECT_NEAR(world.y, 860, 1e-2);
    EXPECT_NEAR(world.z, 0, 1e-2);

    // A perspective camera maps a point out and back to where it was.
    auto* eye = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    eye->transform()->SetPosition({0, 5, -10});
    // The tilt brings rotation into the round trip, so that swapped or ignored axes would show.
    eye->transform()->SetEulerAngles({20, 0, 0});
    engine::Vector3 p{1.5f, 2, 3};
    // The result's z carries the depth, which the way back needs to choose one point along the
    // line of sight.
    engine::Vector3 s = eye->WorldToScreenPoint(p);
    engine::Vector3 back = eye->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0, 1e-3);
    engine::Ray ray = eye->ScreenPointToRay(s);
    // The cross product of two unit vectors is zero when they are parallel, so the ray's line runs
    // through the point.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(p - ray.origin))), 0, 1e-4);
}

}  // namespace
