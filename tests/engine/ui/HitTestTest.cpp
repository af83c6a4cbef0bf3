/*
 * Checks which object lies under a screen point and in what order overlapping objects are
 * reported. Elements are placed so that some points fall in an overlap and others in just one
 * rectangle, and the fixture's TopAt or a full RaycastAll gives the answer. The canvas cases cover
 * sorting order, sibling order, disabled parts, masks and scaling. The physics case adds a camera
 * with colliders, whose hits are merged behind those of the canvas.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class HitTestTest : public uitest::UiTest {};

TEST_F(HitTestTest, TopDrawnTargetWinsBySortingOrderThenSiblingOrder) {
    // First spans x 400 to 600 and Second 450 to 650, so x 520 lies in both and x 420 only in
    // First.
    GameObject* first = Element("First", root(), {500, 500}, {200, 200});
    GameObject* second = Element("Second", root(), {550, 500}, {200, 200});
    EXPECT_EQ(TopAt({520, 500}), second) << "the later sibling is drawn on top";
    EXPECT_EQ(TopAt({420, 500}), first) << "only the first covers this point";

    // Moving Second to the front of the sibling list draws it below First, which also sets the
    // order expected in the full hit list further down.
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopAt({520, 500}), first);

    // A canvas made later but sorted lower stays below; a higher order goes on top even
    // when it comes first in the hierarchy.
    engine::Canvas* low = MakeCanvas("Low", -1);
    GameObject* under = Element("Under", low->transform(), {520, 500});
    EXPECT_EQ(TopAt({520, 500}), first);
    // Going from -1 to 3 passes the main canvas, which has order 0, so the same element changes
    // from hidden to topmost.
    low->SetSortingOrder(3);
    EXPECT_EQ(TopAt({520, 500}), under);
    // Sorting order ranks the canvases first and sibling order ranks within one: Under, then
    // First, then Second, which was moved to first sibling above.
    auto hits = eventSystem->RaycastAll({520, 500});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].gameObject.get(), first);
    EXPECT_EQ(hits[2].gameObject.get(), second);
}

TEST_F(HitTestTest, SkipsWhatCannotTakeThePointer) {
    GameObject* back = Element("Back", root(), {500, 500}, {400, 400});
    GameObject* front = Element("Front", root(), {500, 500});
    ASSERT_EQ(TopAt({500, 500}), front);

    front->GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(TopAt({500, 500}), back) << "a disabled raycast target is skipped";

    // Each change is undone before the next one, so a single cause explains each fall through to
    // Back.
    front->GetComponent<engine::Image>()->SetRaycastTarget(true);
    front->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_EQ(TopAt({500, 500}), back) << "a disabled image is skipped";

    front->GetComponent<engine::Image>()->SetEnabled(true);
    front->SetActive(false);
    EXPECT_EQ(TopAt({500, 500}), back) << "an inactive object is skipped";

    EXPECT_EQ(TopAt({1000, 1800}), nullptr) << "nothing outside every rectangle";

    // Back could still take the pointer at this point, so the empty result comes from the
    // raycaster alone.
    canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TopAt({500, 500}), nullptr) << "without an enabled raycaster the canvas is transparent";
}

TEST_F(HitTestTest, MaskClipsDescendantsToItsRectangle) {
    GameObject* viewport = Element("Viewport", root(), {500, 500}, {200, 200});
    viewport->AddComponent<engine::Mask>();
    // The viewport spans 400 to 600 on both axes, so the item is centred at 550, 500 and spans x
    // 450 to 650. At x 580 it is inside both rectangles; at 620 it is inside its own but beyond
    // the mask's edge at 600.
    GameObject* item = Element("Item", viewport->transform(), {150, 100}, {200, 100});  // spills out on the right
    EXPECT_EQ(TopAt({580, 500}), item);
    EXPECT_EQ(TopAt({620, 500}), nullptr) << "outside the mask the item is not hit";
}

TEST_F(HitTestTest, ScaleFactorMapsCanvasUnitsToScreenPixels) {
    // A 540 x 960 screen halves the 1080 x 1920 reference: one canvas unit is half a pixel.
    engine::Screen::SetResolution(540, 960);
    // The scale factor follows the new resolution when the canvases are updated, so this comes
    // before it is read.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // In canvas units the element spans 150 to 250 by 350 to 450, which halves to pixels 75 to 125
    // by 175 to 225. Pixel 200, 400 is canvas point 400, 800 and misses it.
    GameObject* e = Element("E", root(), {200, 400}, {100, 100});
    auto corners = static_cast<engine::RectTransform*>(e->transform())->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 75, 1e-3);
    EXPECT_NEAR(corners[0].y, 175, 1e-3);
    EXPECT_NEAR(corners[2].x, 125, 1e-3);
    EXPECT_EQ(TopAt({100, 200}), e);
    EXPECT_EQ(TopAt({200, 400}), nullptr);
}

}  // namespace

namespace {

class PhysicsHitTest : public uitest::UiTest {};

TEST_F(PhysicsHitTest, CollidersSeenThroughARaycasterCameraComeAfterTheCanvas) {
    auto* camGo = engine::GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    camGo->AddComponent<engine::PhysicsRaycaster>();
    auto* model = engine::GameObject::Create("Model");
    model->transform()->SetPosition({0, 0, 5});
    model->AddComponent<engine::BoxCollider>();
    auto* far = engine::GameObject::Create("Far");
    far->transform()->SetPosition({0, 0, 9});
    far->AddComponent<engine::BoxCollider>();
    // The raycast below runs with no frame in between, so the positions just set are handed to the
    // physics side by hand.
    engine::Physics::SyncTransforms();
    // Sits in the middle of the screen, in front of both colliders, and spans y 910 to 1010.
    engine::GameObject* panel = Element("Panel", root(), {540, 960}, {100, 100});

    auto hits = eventSystem->RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), panel) << "the canvas first";
    EXPECT_EQ(hits[1].gameObject.get(), model) << "then colliders, nearest first";
    EXPECT_EQ(hits[2].gameObject.get(), far);

    // Dragging the model (the shop's turntable) reaches its handlers.
    Record(model);
    // Twenty pixels above the panel's top edge at 1010 but still on the model, so the canvas does
    // not take the press.
    const engine::Vector2 onModel{540, 1030};
    ASSERT_EQ(TopAt(onModel), model);
    engine::Input::InjectPointerDown(onModel);
    engine::Input::InjectPointerMove({600, 1030});
    engine::Input::InjectPointerUp({600, 1030});
    Drain();
    // The move of 60 pixels starts a drag but never leaves the model, so there is no exit, and the
    // release on the pressed object still counts as a click.
    EXPECT_EQ(events, (std::vector<std::string>{"enter:Model", "down:Model", "begin:Model", "drag:Model", "up:Model", "click:Model", "end:Model"}));

    // This point also misses the panel, so once the camera sees no layer nothing is left to hit.
    cam->cullingMask = 0;
    EXPECT_EQ(eventSystem->RaycastAll({540, 1030}).size(), 0u) << "what the camera does not see is not hit";
}

}  // namespace
