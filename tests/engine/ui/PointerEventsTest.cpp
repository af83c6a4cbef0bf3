/*
 * Drives the pointer through queued input and checks which handlers run, in what order and with
 * what data. Recorders on the elements write to the fixture's shared event list, so the order
 * between objects can be compared as well. Each test injects presses, moves and releases, drains
 * the queue frame by frame and then reads the list. Buttons, a scroll list and components that
 * throw or destroy their neighbours show how delivery behaves around them, and the last test
 * follows selection and the submit key.
 */
#include <algorithm>
#include <stdexcept>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using Events = std::vector<std::string>;

class PointerEventsTest : public uitest::UiTest {};

TEST_F(PointerEventsTest, ClickIsPressAndReleaseOnTheSameElement) {
    GameObject* a = Element("A", root(), {200, 200});
    GameObject* b = Element("B", root(), {600, 200});
    Record(a);
    Record(b);

    Click({200, 200});
    EXPECT_EQ(events, (Events{"enter:A", "down:A", "up:A", "click:A"}));

    // Only the list is cleared, not the pointer, which still rests on A; that is why the next
    // press brings no second "enter:A".
    events.clear();
    Input::InjectPointerDown({200, 200});
    // One move of 400 pixels both starts the drag and delivers its first step, after the hover has
    // passed from A to B.
    Input::InjectPointerMove({600, 200});
    Input::InjectPointerUp({600, 200});
    Drain();
    // The press target gets the release; nobody gets a click.
    EXPECT_EQ(events, (Events{"down:A", "exit:A", "enter:B", "begin:A", "drag:A", "up:A", "end:A"}));
}

TEST_F(PointerEventsTest, ParentHandlesEventsOfAChildWithoutHandlers) {
    GameObject* panel = Element("Panel", root(), {500, 500}, {400, 400});
    GameObject* icon = Element("Icon", panel->transform(), {200, 200}, {50, 50});
    // The icon is what gets hit, which shows that the events below reach the panel by passing up
    // from a child that does not handle them.
    ASSERT_EQ(TopAt({500, 500}), icon);
    Record(panel);
    Click({500, 500});
    EXPECT_EQ(events, (Events{"enter:Panel", "down:Panel", "up:Panel", "click:Panel"}));

    // A button on the child takes the press and the click; the parent sees neither.
    events.clear();
    auto* button = icon->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    // The pointer has not left the icon since the last click, so the panel gets no enter event
    // either and its list stays empty.
    Click({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.empty());

    button->SetInteractable(false);
    Click({500, 500});
    EXPECT_EQ(clicks, 1) << "a button that is not interactable ignores clicks";
}

TEST_F(PointerEventsTest, DragCarriesDeltasPastTheThreshold) {
    GameObject* a = Element("A", root(), {500, 500}, {400, 400});
    auto* rec = Record(a);
    Input::InjectPointerDown({500, 500});
    Input::InjectPointerMove({504, 500});  // below the 10 px threshold
    // At 22 pixels from the press the drag begins. Begin and the first drag arrive together, so
    // two moves past the threshold give three recorded deltas.
    Input::InjectPointerMove({520, 510});
    Input::InjectPointerMove({530, 505});
    Input::InjectPointerUp({530, 505});
    Drain();
    EXPECT_EQ(events, (Events{"enter:A", "down:A", "begin:A", "drag:A", "drag:A", "up:A", "click:A", "end:A"}));
    ASSERT_EQ(rec->dragDeltas.size(), 3u);
    // Measured from the previous pointer position, 520 - 504 and 510 - 500, so the 4 pixels moved
    // below the threshold are not included.
    EXPECT_EQ(rec->dragDeltas[0], Vector2(16, 10)) << "begin-drag carries the frame's movement";
    EXPECT_EQ(rec->dragDeltas[1], Vector2(16, 10));
    EXPECT_EQ(rec->dragDeltas[2], Vector2(10, -5));
}

TEST_F(PointerEventsTest, DraggingAScrollListMovesItsContentAndCancelsTheClick) {
    GameObject* view = Element("View", root(), {500, 500}, {300, 300});
    GameObject* content = Element("Content", view->transform(), {150, 150}, {300, 900}, false);
    auto* contentRt = static_cast<engine::RectTransform*>(content->transform());
    // The pivot decides which point of the content the anchored position places, so the position
    // is set again after it.
    contentRt->SetPivot({0.5f, 1});
    contentRt->SetAnchoredPosition({150, 300});  // top edge on the view's top edge
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(contentRt);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    // Without this the content could glide on in the extra frame that Drain runs, and the exact
    // positions below would not hold.
    scroll->SetInertia(false);
    // The content's bottom is 600 below the view's, so 750 up the content is 150 up the view,
    // which is screen y 500, where the press lands.
    GameObject* cell = Element("Cell", content->transform(), {150, 750}, {300, 100});  // under the press
    int clicks = 0;
    cell->AddComponent<engine::Button>()->onClick().Add([&] { ++clicks; });

    // The drag begins where the pointer crossed the threshold; the content follows from there.
    Input::InjectPointerDown({500, 500});
    // Crosses the threshold, so the drag is measured from 540; the next move to 600 shifts the
    // content by 60, from 300 to 360.
    Input::InjectPointerMove({500, 540});
    Input::InjectPointerMove({500, 600});
    Input::InjectPointerUp({500, 600});
    Drain();
    // Here the button takes the press and the scroll list the drag, so the click is dropped. A
    // recorder that handles both still gets its click.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRt->anchoredPosition().y, 360, 1e-3);

    // Clamped: dragging far down stops with the content's top on the view's top.
    Input::InjectPointerDown({500, 500});
    // Exactly 10 pixels, which is enough to begin the drag.
    Input::InjectPointerMove({500, 490});
    // Another 200 pixels down would take the content from 360 to 160, but the clamp holds it at
    // 300.
    Input::InjectPointerMove({500, 290});
    Input::InjectPointerUp({500, 290});
    Drain();
    EXPECT_NEAR(contentRt->anchoredPosition().y, 300, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(PointerEventsTest, EnterAndExitFollowTheHierarchy) {
    GameObject* panel = Element("Panel", root(), {500, 500}, {600, 300});
    GameObject* left = Element("Left", panel->transform(), {150, 150});
    GameObject* right = Element("Right", panel->transform(), {450, 150});
    Record(panel);
    Record(left);
    Record(right);
    // The panel spans x 200 to 800, and the three points lie on Left, on Right and outside all of
    // them. Enter runs from the child up to the parent, and so does exit.
    Input::InjectPointerMove({350, 500});
    Input::InjectPointerMove({650, 500});
    Input::InjectPointerMove({1000, 1800});
    Drain();
    // The shared parent is entered once and left once.
    EXPECT_EQ(events, (Events{"enter:Left", "enter:Panel", "exit:Left", "enter:Right", "exit:Right", "exit:Panel"}));
}

TEST_F(PointerEventsTest, SwitchedOffEventSystemDeliversNothing) {
    Record(Element("A", root(), {200, 200}));
    eventSystem->gameObject()->SetActive(false);
    // Click also asserts that the queue ran empty, so input is consumed even while the event
    // system is off.
    Click({200, 200});
    EXPECT_TRUE(events.empty());
    eventSystem->gameObject()->SetActive(true);
    Click({200, 200});
    EXPECT_EQ(events.back(), "click:A");
}

class Thrower : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override { throw std::runtime_error("boom"); }
};

// The thrower is added first so that its exception comes before the recorder's turn; the recorder
// must still get the click, and the message must be logged once.
TEST_F(PointerEventsTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    GameObject* a = Element("A", root(), {200, 200});
    a->AddComponent<Thrower>();
    Record(a);
    Click({200, 200});
    EXPECT_EQ(events.back(), "click:A");
    EXPECT_EQ(logs.Count("boom"), 1);
}

// Frees the components after it on its object when clicked.
class Remover : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override {
        // A reference to the live list, so that each destroyed component disappears from it and
        // the loop moves on. It stops at this component, which must not free itself while its own
        // method is running.
        auto& list = gameObject()->components();
        while (list.back().get() != this) engine::Object::DestroyImmediate(list.back().get());
    }
};

TEST_F(PointerEventsTest, HandlerThatFreesTheNextHandlerOfItsObjectStopsItsDelivery) {
    GameObject* a = Element("A", root(), {200, 200});
    a->AddComponent<Remover>();
    Record(a);
    Click({200, 200});
    // The recorder was destroyed in the middle of the delivery, so calling it would use freed
    // memory. Its earlier entries can still be read because the list belongs to the fixture.
    EXPECT_TRUE(std::find(events.begin(), events.end(), "click:A") == events.end());
    EXPECT_NE(dynamic_cast<Remover*>(a->components().back().get()), nullptr);
}

}  // namespace

namespace {

class SelectionTest : public uitest::UiTest {};

TEST_F(SelectionTest, PressedButtonIsSelectedAndTheSubmitKeyClicksIt) {
    GameObject* a = Element("A", root(), {200, 200});
    // Something to press that cannot be selected, used at the end to clear the selection.
    Element("Empty", root(), {800, 200});
    auto* button = a->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().Add([&] { ++clicks; });
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), a);
    EXPECT_TRUE(button->isSelected());

    // No pointer is involved, so the second click can only come from the key reaching the selected
    // button.
    engine::Input::InjectKeyDown(engine::KeyCode::Return);
    engine::Input::InjectKeyUp(engine::KeyCode::Return);
    Drain();
    EXPECT_EQ(clicks, 2);

    Click({800, 200});
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr) << "a press elsewhere clears the selection";
    EXPECT_FALSE(button->isSelected());
}

}  // namespace
