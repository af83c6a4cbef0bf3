/*
 * Runs small scenes, taps and plain calls through the engine helpers and checks what comes back:
 * maths and plane geometry, object lookup, click listeners, a draggable element, two debug
 * switches, shader assignment and collider merging. Objects are built in code, then Step lets
 * frames pass, because several results appear only a frame or more after their cause. Taps go in
 * through the engine's injected pointer, so the debug switches see them as input rather than as
 * direct calls. Log counts are part of several checks, so an extra log line with matching text can
 * break a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/EngineHelper.h"
#include "base/EventTriggerListener.h"
#include "base/FloatingGraphic.h"
#include "base/NetWorkUtils.h"
#include "base/RuntimeDebug.h"
#include "base/TweenCurveUtils.h"
#include "base/game/RuntimeDebug.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/EngineTest.h"

using engine::Vector2;
using engine::Vector3;

// The two debug switch tests depend on Tap taking two frames; the switches themselves need a
// further Step before their outcome is read.
class EngineHelperTest : public testsupport::EngineTest {
protected:
    // A press and release at a screen point, a frame each.
    void Tap(Vector2 p) {
        // Screen points start at the bottom left: on a 1000 x 2000 screen, y = 1990 is near the
        // top.
        engine::Input::InjectPointerDown(p);
        Step(1);
        engine::Input::InjectPointerUp(p);
        Step(1);
    }
};

TEST_F(EngineHelperTest, FastMathAndColours) {
    // Angles are in degrees and may lie outside one turn: 390 is 360 + 30, so it gives the sine of
    // 30, which is 0.5.
    EXPECT_FLOAT_EQ(EngineHelper::HighPerformanceSin(-30), -0.5f);
    EXPECT_FLOAT_EQ(EngineHelper::HighPerformanceSin(390), 0.5f);
    EXPECT_FLOAT_EQ(EngineHelper::HighPerformanceCos(0), 1.f);
    // The root is only held to within 0.05, while zero and negative input must give exactly 0
    // rather than NaN.
    EXPECT_NEAR(EngineHelper::Sqrt(16), 4.f, 0.05f);
    EXPECT_EQ(EngineHelper::Sqrt(0), 0.f);
    EXPECT_EQ(EngineHelper::Sqrt(-4), 0.f);
    struct HueCase {
        float hue;
        engine::Color rgb;
    };
    // The last two hues lie outside 0 to 360 and must wrap: 420 becomes 60, which is yellow, and
    // -60 becomes 300, which is magenta.
    for (const HueCase& c : {HueCase{0, {1, 0, 0, 1}}, HueCase{120, {0, 1, 0, 1}}, HueCase{240, {0, 0, 1, 1}},
                             HueCase{420, {1, 1, 0, 1}}, HueCase{-60, {1, 0, 1, 1}}}) {
        const engine::Color got = EngineHelper::Hue2RGB(c.hue, 1);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5) << c.hue;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5) << c.hue;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5) << c.hue;
    }
    EXPECT_FLOAT_EQ(EngineHelper::RGB2Hue({0, 1, 1, 1}), 180.f);
    // Grey has no hue of its own, as its three channels are equal; 0 is the agreed answer, without
    // a division by the zero spread.
    EXPECT_FLOAT_EQ(EngineHelper::RGB2Hue({0.5f, 0.5f, 0.5f, 1}), 0.f);
    // This clamp is soft. A value in range is unchanged, and 12 may come out above the upper bound
    // of 10, but even 1000 stays within 12, which is 10 plus 0.2 of the range of 10.
    EXPECT_FLOAT_EQ(EngineHelper::Clamp(5, 0, 10, 0.2f, 1), 5.f);
    EXPECT_GT(EngineHelper::Clamp(12, 0, 10, 0.2f, 1), 10.f);
    EXPECT_LE(EngineHelper::Clamp(1000, 0, 10, 0.2f, 1), 12.f + 1e-4f);
    engine::LayerMask::SetLayerName(9, "Ninth");
    // A name that has no layer adds no bit, so the mask holds bit 9 alone, which is 512.
    EXPECT_EQ(EngineHelper::CalcLayer({"Ninth", "NoSuchLayer"}), 1 << 9);
}

TEST_F(EngineHelperTest, PlaneGeometry) {
    Vector2 foot;
    float d = 0;
    // The result tells whether the foot of the perpendicular falls within the segment; foot and d
    // are filled in either way. Here (4, 3) drops to (4, 0), at distance 3.
    EXPECT_TRUE(EngineHelper::ClosestPointOnLine({0, 0}, {10, 0}, {4, 3}, foot, d));
    EXPECT_FLOAT_EQ(foot.x, 4);
    EXPECT_FLOAT_EQ(d, 3);
    // The point is on the infinite line but 2 past the end, so the call returns false and the foot
    // is held at the end point (10, 0).
    EXPECT_FALSE(EngineHelper::ClosestPointOnLine({0, 0}, {10, 0}, {12, 0}, foot, d));
    EXPECT_EQ(foot, Vector2(10, 0));
    EXPECT_FALSE(EngineHelper::ClosestPointOnLine({2, 2}, {2, 2}, {5, 6}, foot, d));  // one point twice
    EXPECT_EQ(foot, Vector2(2, 2));
    // With a segment of no length the foot is its single point, and the distance is the root of 3
    // * 3 + 4 * 4, which is 5.
    EXPECT_FLOAT_EQ(d, 5);
    // The angle is signed from the first vector to the second: counterclockwise is positive,
    // clockwise negative.
    EXPECT_FLOAT_EQ(EngineHelper::CalcIncludedAngle(Vector2(1, 0), Vector2(0, 1)), 90);
    EXPECT_FLOAT_EQ(EngineHelper::CalcIncludedAngle(Vector2(1, 0), Vector2(0, -1)), -90);
    // The result is a number, not a bool: 0 means the point is on the line.
    EXPECT_EQ(EngineHelper::IsPointOnLine({1, 1}, {0, 0}, {2, 2}), 0.f);
    const std::vector<Vector2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(EngineHelper::IsPointInPoly({2, 2}, square));
    EXPECT_FALSE(EngineHelper::IsPointInPoly({5, 2}, square));
    EXPECT_EQ(EngineHelper::CalcLineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}), Vector2(1, 1));
    // Parallel lines have no crossing, and the result is a point whose x is not finite. Callers
    // have to test for that before using it.
    EXPECT_FALSE(std::isfinite(EngineHelper::CalcLineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}).x));

    std::optional<std::vector<Vector2>> out;
    EngineHelper::OptimizePolygon({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, out, 0.01f);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), 4u);  // the point in the middle of an edge goes
    // The variable still holds the square from the call above, so this also shows that a failed
    // call empties it instead of leaving the old polygon.
    EngineHelper::OptimizePolygon({{0, 0}, {1, 0}, {2, 0}}, out, 0.01f);
    EXPECT_FALSE(out.has_value());  // a line is no polygon
}

TEST_F(EngineHelperTest, LookupsCopiesAndBoundsSkipInactiveChildren) {
    auto* root = engine::GameObject::Create("Root");
    auto* a = engine::GameObject::Create("A");
    auto* deep = engine::GameObject::Create("Deep");
    a->transform()->SetParent(root->transform());
    deep->transform()->SetParent(a->transform());
    // Deep is a grandchild of Root. The plain lookup does not reach it, while the one through all
    // children does.
    EXPECT_EQ(EngineHelper::FindSceneObjectByName(root, "Deep"), nullptr);
    EXPECT_EQ(EngineHelper::FindSceneObjectByNameInAllChildren(root, "Deep"), deep);
    EXPECT_EQ(EngineHelper::InstantiatePrefab("No/Such/Template"), nullptr);

    root->SetLayer(5);
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetLocalPosition({3, 3, 3});
    // The child starts on another layer and off centre, so both changes can be seen: it takes
    // layer 5 from its new parent and its local position goes to zero.
    EngineHelper::AddChild(root, child, true);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 0));

    auto* box = engine::GameObject::Create("Box");
    box->AddComponent<engine::MeshRenderer>()->mesh = engine::MeshPrimitive::Cube;
    box->transform()->SetPosition({10, 0, 0});
    auto* hidden = engine::GameObject::Create("Hidden");
    hidden->transform()->SetParent(box->transform(), false);
    // The child's world x is 10 - 10 = 0. If it counted, the lower bound would fall to 0 or less
    // instead of staying at 9.5, half a cube left of the box.
    hidden->transform()->SetLocalPosition({-10, 0, 0});
    hidden->SetActive(false);
    const Bounds b = EngineHelper::CalcGamaObjectBoundsInWorld(box);
    EXPECT_NEAR(b.min().x, 9.5f, 1e-4);
    EXPECT_NEAR(b.max().x, 10.5f, 1e-4);
}

TEST_F(EngineHelperTest, ListenerIsOneAndItsEngineClickIsKept) {
    auto* go = engine::GameObject::Create("Button");
    EventTriggerListener* first = EventTriggerListener::Get(go);
    // Keeps the event as it was after the first Get, to show that a second Get neither adds
    // another listener nor replaces the event, which would lose its subscribers.
    auto event = first->OnEngineClick;
    EXPECT_EQ(EventTriggerListener::Get(go), first);
    EXPECT_EQ(first->OnEngineClick, event);
    int clicks = 0;
    // The handlers add 1 and 10, so the total of 11 proves that each ran once, and that the first
    // was given the button's own object.
    first->OnClick = [&](engine::GameObject* obj, engine::PointerEventData&) { clicks += obj == go; };
    event->Add([&] { clicks += 10; });
    engine::PointerEventData e;
    first->OnPointerClick(e);
    EXPECT_EQ(clicks, 11);
}

TEST_F(EngineHelperTest, FloatingGraphicSnapsToTheNearerEdgeNextFrame) {
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* parentGo = engine::GameObject::Create("Panel");
    auto* parent = parentGo->AddComponent<engine::RectTransform>();
    parent->transform()->SetParent(canvasGo->transform(), false);
    // The panel is 400 wide, so its left edge is 200 from the centre, which is where the expected
    // x of -200 comes from.
    parent->SetSizeDelta({400, 800});
    auto* elemGo = engine::GameObject::Create("Bubble");
    auto* elem = elemGo->AddComponent<engine::RectTransform>();
    elem->transform()->SetParent(parent->transform(), false);
    auto* floating = elemGo->AddComponent<FloatingGraphic>();
    int lefts = 0;
    floating->OnAdhereLeft = [&](engine::RectTransform*) { ++lefts; };
    Step(1);  // starts and snaps from the centre: a tie goes left
    // The callback must not have run after the first frame; the snap completes in the second.
    EXPECT_EQ(lefts, 0);
    Step(1);
    EXPECT_EQ(lefts, 1);
    EXPECT_FLOAT_EQ(elem->anchoredPosition().x, -200);
}

TEST_F(EngineHelperTest, FloatingGraphicDragsByTheCanvasScaleAndStaysPutWithoutACanvas) {
    engine::Screen::SetResolution(2160, 3840);  // twice the reference resolution
    for (bool withCanvas : {true, false}) {
        SCOPED_TRACE(withCanvas);
        auto* rootGo = engine::GameObject::Create("Root");
        // The plain transform is swapped for a rect one, since the size belongs to the rect. The
        // canvas is then added only in the first pass.
        rootGo->ReplaceTransform<engine::RectTransform>()->SetSizeDelta({400, 800});
        if (withCanvas) rootGo->AddComponent<engine::Canvas>();
        auto* elemGo = engine::GameObject::Create("Bubble");
        auto* elem = elemGo->ReplaceTransform<engine::RectTransform>();
        elem->SetParent(rootGo->transform(), false);
        auto* floating = elemGo->AddComponent<FloatingGraphic>();
        // Both frames are needed before the position is noted; a snap still to come would move the
        // element and spoil the comparison.
        Step(2);  // started and snapped
        const Vector2 before = elem->anchoredPosition();
        engine::PointerEventData drag;
        drag.delta = {40, 20};
        floating->OnDrag(drag);
        // Drag deltas are in screen pixels. At twice the reference resolution the canvas scale is
        // 2, so (40, 20) pixels become (20, 10) units. Without a canvas there is no scale to
        // divide by, and the element does not move.
        EXPECT_EQ(elem->anchoredPosition(), withCanvas ? before + Vector2(20, 10) : before);
        // Takes this pass's objects out at once, so that the second pass runs without the first
        // one's canvas in the scene.
        engine::Object::DestroyImmediate(rootGo);
    }
}

TEST_F(EngineHelperTest, DebugSwitchFollowsTheSequenceAndResetsOnAWrongTap) {
    engine::Screen::SetResolution(1000, 2000);
    bool state = false;
    RuntimeDebug* debug = RuntimeDebug::CreateRuntimeCommand(
        "Debug", {CommandPosEnum::LeftTop, CommandPosEnum::RightBottom}, [&](bool on) { state = on; });
    Step(1);
    Tap({10, 1990});
    // The index counts the areas hit so far in the right order: 1 after the first corner, back to
    // 0 after a tap in the middle of the screen.
    EXPECT_EQ(debug->currentInx, 1);
    Tap({500, 1000});  // wrong spot: start again
    EXPECT_EQ(debug->currentInx, 0);
    Tap({10, 1990});
    Tap({990, 10});
    Step(1);
    EXPECT_TRUE(state);
    EXPECT_EQ(logs.Count("Succeed: Debugenabled True"), 1) << logs.Dump();
    EXPECT_EQ(logs.Count(engine::LogType::Warning), 1);
    // The same two corners from the start switch it off, so a completed sequence must also leave
    // the index ready for a new one.
    Tap({10, 1990});
    Tap({990, 10});
    Step(1);
    EXPECT_FALSE(state);  // and back off again
}

TEST_F(EngineHelperTest, GameDebugSwitchShowsTheDeviceIdOnlyWhileOn) {
    auto fake = std::make_shared<platform::FakePlatform>();
    platform::Platform::Install(fake);
    // The fake's reply to request 105 is the text the label must show at the end.
    fake->SetAnswer(105, "device-42");
    engine::Screen::SetResolution(1000, 2000);
    auto* debug = engine::GameObject::Create("Debug")->AddComponent<game::RuntimeDebug>();
    EXPECT_EQ(debug->areaInPixel, 200);  // set on creation
    debug->CommandPositions = {CommandPosEnum::Top, CommandPosEnum::Left};
    engine::Text* label = debug->label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->fontSize(), 40);
    EXPECT_EQ(label->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color(), engine::Color(1, 0, 0, 1));
    EXPECT_FALSE(label->gameObject()->activeInHierarchy());

    // Three rounds of the same taps give on, off, on. This is why the log holds the False line
    // exactly once below.
    for (bool on : {true, false, true}) {
        Tap({500, 1990});
        Tap({10, 1000});
        Step(1);
        EXPECT_EQ(debug->IsSomethingEnabled, on);
        EXPECT_EQ(debug->IsShowUi, on) << "the label follows the switch both ways";
        EXPECT_EQ(label->gameObject()->activeInHierarchy(), on);
    }
    EXPECT_EQ(label->text(), "device-42");
    // Every tap here hits the next expected area, so no warning may have been logged.
    EXPECT_EQ(logs.Count(engine::LogType::Warning), 0) << logs.Dump();
    EXPECT_EQ(logs.Count("Succeed: Debugenabled False"), 1) << logs.Dump();

    // Full width, 100 pixels high, its top at half the screen height.
    engine::Canvas::ForceUpdateCanvases();
    // The cast checks that the label was given a rect transform; a plain one would yield null
    // here.
    const auto* rect = dynamic_cast<engine::RectTransform*>(label->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->rect().width, 1000);
    EXPECT_FLOAT_EQ(rect->rect().height, 100);
    EXPECT_FLOAT_EQ(rect->position().y, 1000);  // the pivot sits on the top edge
    // The installed platform is global, so it is removed before later tests run.
    platform::Platform::Uninstall();
}

TEST_F(EngineHelperTest, ShaderReachesEveryRendererBelowTheObject) {
    auto* root = engine::GameObject::Create("Root");
    auto* r1 = root->AddComponent<engine::MeshRenderer>();
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    // The second renderer sits two levels down under an inactive object, so a search of direct
    // children, or of active objects only, would miss it.
    child->SetActive(false);
    auto* grandchild = engine::GameObject::Create("Grandchild");
    grandchild->transform()->SetParent(child->transform());
    auto* r2 = grandchild->AddComponent<engine::SkinnedMeshRenderer>();
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::MeshRenderer>();
    EngineHelper::SetShader(root, "Unlit/Color");
    EXPECT_EQ(r1->material.shader, "Unlit/Color");
    EXPECT_EQ(r2->material.shader, "Unlit/Color");
    EXPECT_EQ(other->material.shader, "");
    // A null root is accepted; getting past this call is the whole check.
    EngineHelper::SetShader(nullptr, "Unlit/Color");
}

namespace {
// A 2 x 2 square of two triangles in the x-z plane, centred on the origin.
std::shared_ptr<engine::Mesh> Square() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Six indices per square, with the diagonal from vertex 0 to 2 shared. The merge test counts
    // in these sixes.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}
}  // namespace

TEST_F(EngineHelperTest, MeshCollidersCombineIntoOneOnTheTarget) {
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({0, 1, 0});
    auto part = [&](const std::string& name, Vector3 pos, bool active) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(target->transform());
        // This is a world position, set after parenting, so the target's own offset of 1 in y is
        // not added to it.
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::MeshCollider>()->sharedMesh = Square();
        go->SetActive(active);
        return go;
    };
    auto* left = part("Left", {-5, 1, 0}, true);
    auto* right = part("Right", {5, 3, 0}, true);
    auto* off = part("Off", {0, 1, 9}, false);
    right->transform()->SetLocalScale({2, 1, 2});
    right->AddComponent<engine::Rigidbody>()->isKinematic = true;
    target->AddComponent<engine::MeshCollider>()->sharedMesh = Square();
    // A collider whose mesh names vertices it does not have adds nothing.
    auto broken = Square();
    // The square has vertices 0 to 3, so index 7 points at nothing.
    broken->indices = {0, 1, 7};
    left->AddComponent<engine::MeshCollider>()->sharedMesh = broken;

    engine::MeshCollider* combined = EngineHelper::CombineMeshCollidersToTarget(target, true);
    ASSERT_NE(combined, nullptr);
    Step(1);
    ASSERT_NE(combined->sharedMesh, nullptr);
    // The squares are the target's own, the left and the scaled right: 3 * 6 = 18. The inactive
    // part and the broken mesh add none.
    EXPECT_EQ(combined->sharedMesh->indices.size(), 18u);  // three squares
    // The target's former collider is gone too; only the combined one is left on it.
    EXPECT_EQ(target->GetComponents<engine::MeshCollider>().size(), 1u);
    EXPECT_EQ(left->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(right->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(right->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(off->GetComponent<engine::MeshCollider>(), nullptr);  // inactive: left alone

    // In the target's space: the scaled square on the right reaches x = 5 + 2.
    const auto& p = combined->sharedMesh->positions;
    // The right part is at (5, 2, 0) relative to the target. Its corner (1, 0, 1), scaled by 2 in
    // x and z, becomes (2, 0, 2) and lands on (7, 2, 2).
    EXPECT_NE(std::find(p.begin(), p.end(), Vector3(7, 2, 2)), p.end());
    // The world still collides where the parts were, and nowhere else.
    engine::RaycastHit hit;
    // The right square covers x from 3 to 7 only because of its scale; unscaled it would end at 6
    // and this ray would miss.
    EXPECT_TRUE(engine::Physics::Raycast({6.5f, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3, 1e-4);
    EXPECT_TRUE(engine::Physics::Raycast({-5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-4);
    // This ray falls in the gap between the target's square, which ends at x = 1, and the right
    // one, which begins at 3.
    EXPECT_FALSE(engine::Physics::Raycast({2.5f, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(EngineHelper::CombineMeshCollidersToTarget(nullptr, false), nullptr);
}

TEST_F(EngineHelperTest, CurvesByNameAndTheLocalAddress) {
    // Set before the first lookup, as the curves are found by name among the resources.
    UseResourceRoot(testsupport::AssetsDir() / "Resources");
    ASSERT_TRUE(TweenCurveUtils::Get("Linear"));
    EXPECT_FLOAT_EQ(TweenCurveUtils::Get("Linear")->Evaluate(0.25f), 0.25f);
    EXPECT_FALSE(TweenCurveUtils::GetCurve("NoSuchCurve").has_value());
    const std::optional<std::string> ip = NetWorkUtils::GetIP(NetWorkUtils::ADDRESSFAM::IPv4);
    ASSERT_TRUE(ip.has_value());  // the loopback interface at least
    EXPECT_FALSE(ip->empty());
}
