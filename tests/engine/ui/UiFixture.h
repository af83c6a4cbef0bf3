/*
 * Supplies the shared set-up for the UI tests and turns pointer input into a list of strings that
 * can be compared. Injected input waits in the engine's queue until Drain steps frames; the event
 * system then calls the handlers, and each Recorder appends to the fixture's one event list. A
 * test therefore builds elements, attaches recorders, injects input, drains and only then
 * compares. TopAt takes a shorter way and asks the event system directly, without queueing input
 * or stepping a frame.
 */
#pragma once
// A screen-space canvas on a 1080 x 1920 screen (scale factor 1, so canvas units are
// pixels and the canvas's lower-left corner is pixel 0, 0), an event system, and helpers
// to build elements and drive the pointer.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineTest.h"

namespace uitest {

// Records every pointer event it receives as "kind:object".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Points to the list to append to and is not owned; while it is null, events are dropped.
    std::vector<std::string>* log = nullptr;
    // Holds the delta of the begin event as well as those of the drags, so a drag with two steps
    // leaves three entries.
    std::vector<engine::Vector2> dragDeltas;

    void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Add("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(engine::PointerEventData& e) override { Add("begin"); dragDeltas.push_back(e.delta); }
    void OnDrag(engine::PointerEventData& e) override { Add("drag"); dragDeltas.push_back(e.delta); }
    void OnEndDrag(engine::PointerEventData&) override { Add("end"); }

private:
    void Add(const std::string& kind) {
        if (log) log->push_back(kind + ":" + gameObject()->name());
    }
};

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first because objects are created below. Input is reset so that
        // nothing queued by an earlier test is delivered, and the resolution is fixed before the
        // canvas that depends on it exists.
        EngineTest::SetUp();
        engine::Input::Reset();
        engine::Screen::SetResolution(1080, 1920);
        canvas = MakeCanvas("Canvas", 0);
        auto* es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
    }

    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::GameObject::Create(name);
        // A new object has a plain transform; the canvas needs a RectTransform, so it is swapped
        // before the canvas is added.
        go->ReplaceTransform<engine::RectTransform>();
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        // Without a raycaster the canvas's elements would not appear in any hit list.
        go->AddComponent<engine::GraphicRaycaster>();
        return c;
    }

    // An element centred at the given canvas point, with its size; with an Image unless
    // withImage is false.
    engine::GameObject* Element(const std::string& name, engine::Transform* parent, engine::Vector2 center,
                                engine::Vector2 size = {100, 100}, bool withImage = true) {
        auto* go = engine::GameObject::Create(name);
        auto* rt = go->ReplaceTransform<engine::RectTransform>();
        // False keeps the local values instead of preserving the world position.
        rt->SetParent(parent, false);
        // Both anchors sit on the parent's lower-left corner, so the centre is measured from there
        // and not from the parent's middle. An element at 200, 200 in a parent of 400 x 400 is
        // exactly centred.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        // The image is what a raycast can hit; a container built without one lets the pointer
        // through.
        if (withImage) go->AddComponent<engine::Image>();
        return go;
    }

    engine::Transform* root() const { return canvas->transform(); }

    // Recorders made here share one list, which keeps the order of events across objects. The
    // returned component belongs to the object and goes away with it.
    Recorder* Record(engine::GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &events;
        return r;
    }

    // One frame per queued pointer event, then one more.
    void Drain() {
        // The limit of 100 frames turns a queue that is never consumed into a failed assertion
        // instead of an endless loop.
        for (int guard = 0; engine::Input::queuedEvents() > 0 && guard < 100; ++guard) Step();
        // A failure here leaves only this helper, and the calling test carries on.
        ASSERT_EQ(engine::Input::queuedEvents(), 0) << "the pointer events were not consumed";
        Step();
    }

    // Press and release are injected with no move before them, so the press itself brings the
    // pointer to the place and causes any enter event.
    void Click(engine::Vector2 at) {
        engine::Input::InjectPointerDown(at);
        engine::Input::InjectPointerUp(at);
        Drain();
    }

    // Canvases are updated first so that elements just created or changed are in place without a
    // frame. Hits come topmost first, and an empty list gives null.
    engine::GameObject* TopAt(engine::Vector2 at) {
        engine::Canvas::ForceUpdateCanvases();
        auto hits = eventSystem->RaycastAll(at);
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }

    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    std::vector<std::string> events;
};

}  // namespace uitest
