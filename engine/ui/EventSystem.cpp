/*
 * Turns mouse and keyboard input into calls on handler components. On each run Process updates the
 * canvases, finds what lies under the pointer, then handles submit, press, release, hover and drag
 * in that order. The steps share pointer_, which carries the hovered, pressed and dragged objects
 * from one frame to the next. Press and click events go to the nearest object at or above the hit
 * that has an enabled handler, while enter and exit events go to each object along the path.
 * Handlers run in the middle of these steps and may destroy objects, so targets are kept as
 * handles and read again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// In the order they were enabled. The front one is the current system, and the next takes over
// when it leaves.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

void Forget(EventSystem* e) {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), e), v.end());
}

GameObject* Parent(const GameObject* go) {
    Transform* p = go && go->transform() ? go->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

template <class H>
bool CanHandle(const GameObject* go) {
    if (!go) return false;
    for (const auto& c : go->components()) {
        // A disabled handler does not count, so the event passes on to the parent.
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// Calls every enabled handler of the kind on the object; a throwing handler is logged and
// the others still run.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    // Handles: a handler may add, destroy or free components (or the object) as it runs.
    const std::string name = go->name();
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(go->components().size());
    for (const auto& c : go->components()) snapshot.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : snapshot) {
        // Null when an earlier handler freed this component; the cast then gives null too and the
        // entry is skipped.
        Component* c = ref.get();
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a handler that throws still counts as having handled the event.
        handled = true;
        try {
            call(*h);
        } catch (const std::exception& e) {
            Debug::LogError("EventSystem: a handler on " + name + " threw: " + e.what());
        } catch (...) {
            Debug::LogError("EventSystem: a handler on " + name + " threw");
        }
    }
    return handled;
}

template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = Parent(g)) {
        if (CanHandle<H>(g)) return g;
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

// Finds the deepest object that is at or above both, since x climbs from a one step at a time. If
// one object is an ancestor of the other, the result is that ancestor; objects in separate trees
// give null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = Parent(x)) {
        for (GameObject* y = b; y; y = Parent(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

// The nearest raycaster decides alone: a disabled one hides everything below it even if another
// further up is enabled. With none on the way up, the graphic cannot be hit.
bool RaycasterAllows(GameObject* go) {
    for (GameObject* g = go; g; g = Parent(g)) {
        if (auto* rc = g->GetComponent<GraphicRaycaster>()) return rc->isActiveAndEnabled();
    }
    return false;
}

// The point has to lie inside every enabled mask at or above the object, so one mask that misses
// it is enough to drop the hit.
bool InsideMasks(GameObject* go, const Vector2& pos, const Camera* cam) {
    for (GameObject* g = go; g; g = Parent(g)) {
        auto* mask = g->GetComponent<Mask>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto* rt = dynamic_cast<RectTransform*>(g->transform());
        if (rt && !rt->ContainsScreenPoint(pos, cam)) return false;
    }
    return true;
}

}  // namespace

EventSystem::~EventSystem() {
    Forget(this);
    // The engine system's callback captures this, so it must not outlive the object.
    if (token_ >= 0) Engine::RemoveSystem(token_);
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
    if (token_ < 0) token_ = Engine::AddSystem(FrameOrder::EventSystem, [this] { Process(); });
}

void EventSystem::OnDisable() {
    Forget(this);
    if (token_ >= 0) Engine::RemoveSystem(token_);
    token_ = -1;
    // Switched off: forget the pointer's targets without sending them anything.
    pointer_ = PointerEventData{};
    // The first frame after enabling again then gets a zero delta rather than a jump from the
    // reset position.
    hasPosition_ = false;
    selected_ = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& pos) const {
    // The draw list from the top down: the first hit is what is drawn on top.
    const auto items = CanvasDrawList::Build();
    std::vector<RaycastResult> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Set for every item, because Build is called without models.
        Graphic* g = it->graphic;
        if (!g->raycastTarget()) continue;
        RectTransform* rt = g->rectTransform();
        Canvas* canvas = g->canvas();
        if (!rt || !canvas) continue;
        GameObject* go = g->gameObject();
        if (!RaycasterAllows(go)) continue;
        const Camera* cam = canvas->eventCamera();
        if (!rt->ContainsScreenPoint(pos, cam) || !InsideMasks(go, pos, cam) || !g->IsRaycastLocationValid(pos, cam)) continue;
        RaycastResult r;
        r.gameObject = go;
        r.screenPosition = pos;
        r.sortingOrder = it->sortingOrder;
        r.depth = it->depth;
        out.push_back(r);
    }
    // Then the colliders under the pointer through each camera with a physics raycaster.
    for (PhysicsRaycaster* pr : PhysicsRaycaster::allEnabled()) {
        Camera* cam = pr->isActiveAndEnabled() ? pr->GetComponent<Camera>() : nullptr;
        if (!cam || !cam->isActiveAndEnabled()) continue;
        // A layer has to be accepted by both the raycaster and its camera: masks 6 and 3 leave 2.
        const int mask = pr->eventMask() & cam->cullingMask;
        auto hits = Physics::RaycastAll(cam->ScreenPointToRay(Vector3(pos, 0)), cam->farClipPlane, mask);
        // Nearest first within one camera. Hits of different cameras are not compared, and all of
        // them come after the graphics, so a widget wins over any collider.
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        for (const RaycastHit& h : hits) {
            if (!h.collider) continue;
            RaycastResult r;
            r.gameObject = h.collider->gameObject();
            r.screenPosition = pos;
            out.push_back(r);
        }
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject() const { return pointer_.pointerEnter.get() != nullptr; }

void EventSystem::Process() {
    // Each enabled system has its own callback; without this check two of them would send every
    // event twice.
    if (current() != this || !isActiveAndEnabled()) return;
    // The raycast below tests points against the rectangles, so these have to be up to date first.
    Canvas::ForceUpdateCanvases();
    Vector3 m = Input::mousePosition();
    Vector2 pos{m.x, m.y};
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    // Taken before the stored position is overwritten on the next line.
    pointer_.delta = hasPosition_ ? pos - pointer_.position : Vector2(0, 0);
    pointer_.position = pos;
    pointer_.button = PointerEventData::InputButton::Left;
    pointer_.used = false;
    hasPosition_ = true;

    auto hits = RaycastAll(pos);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = pointer_.pointerCurrentRaycast.gameObject.get();

    // Comes before the press, so Return goes to the object that was selected when the frame began.
    Submit();
    // Press comes before release so that both in one frame still make a click: Release compares
    // against the target that Press records.
    if (pressed) Press(over, pointer_.pointerCurrentRaycast);
    if (released) Release(over);
    // Press and Release update the hover themselves; this call covers plain movement and sends
    // nothing when the object is unchanged.
    HandleEnterExit(over);
    Drag();
}

// Exits run from the old object upwards and enters from the new one upwards, both stopping below
// their common ancestor. Moving from List/A/Icon to List/B sends exit to Icon and A and enter to
// B, while List hears nothing. A null target exits the whole chain.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
    PointerEventData& e = pointer_;
    if (!newEnter || !e.pointerEnter.get()) {
        // Left from the innermost object outwards.
        for (GameObject* t = e.pointerEnter.get(); t; t = Parent(t))
            Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter.get() == newEnter) return;
    GameObject* old = e.pointerEnter.get();
    GameObject* common = FindCommonRoot(old, newEnter);
    for (GameObject* t = old; t && t != common; t = Parent(t)) {
        Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        // Also drops entries whose objects have been freed in the meantime.
        e.hovered.erase(std::remove_if(e.hovered.begin(), e.hovered.end(), [t](const Ref<GameObject>& r) { return r.get() == t || !r.get(); }),
                        e.hovered.end());
    }
    // Stored before the enter handlers run, so they already see the new object in the event data.
    e.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != common; t = Parent(t)) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        e.hovered.emplace_back(t);
    }
}

void EventSystem::Press(GameObject* over, const RaycastResult& hit) {
    PointerEventData& e = pointer_;
    e.eligibleForClick = true;
    e.delta = {0, 0};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = hit;
    // A pointer that arrives and presses in the same frame thus enters the object before it is
    // pressed.
    HandleEnterExit(over);
    // Pressing anywhere but on the selected object, or on something below it without a select
    // handler of its own, clears the selection. Nothing gets selected here.
    if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles only clicks has to be remembered as well, or Release would have no
    // press target to match. A press handler found further up takes precedence over it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    const float now = static_cast<float>(Time::unscaledTime());
    if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3f) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    // Looked up on its own, so it can differ from the press target, as with a button inside a
    // draggable list.
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    // Sent before any movement and after useDragThreshold was reset, so a handler that clears the
    // flag here lets the drag start on the first movement.
    if (e.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(),
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Release(GameObject* over) {
    PointerEventData& e = pointer_;
    // The press target gets the release; when it has no release handler of its own, the
    // nearest one above the pressed object does.
    GameObject* upTarget = CanHandle<IPointerUpHandler>(e.pointerPress.get()) ? e.pointerPress.get()
                                                                               : GetEventHandler<IPointerUpHandler>(e.rawPointerPress.get());
    Execute<IPointerUpHandler>(upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
    // The click needs the release to lead to the same object as the press. Leaving the object and
    // coming back still clicks, unless a drag of another object has cleared the press.
    if (e.pointerPress.get() && e.pointerPress.get() == clickTarget && e.eligibleForClick)
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    // A press that never passed the drag threshold got no begin event, so it gets no end event
    // either.
    if (e.pointerDrag.get() && e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
    if (over != e.pointerEnter.get()) {
        // Passing through null sends exit and enter to the shared ancestors too, unlike a plain
        // move from one object to the other.
        HandleEnterExit(nullptr);
        HandleEnterExit(over);
    }
}

void EventSystem::Drag() {
    PointerEventData& e = pointer_;
    GameObject* drag = e.pointerDrag.get();
    if (!drag || !e.IsPointerMoving() || !Input::GetMouseButton(0)) return;
    if (!e.dragging) {
        Vector2 moved = e.position - e.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold_);
        // Compares squared lengths, which saves the square root: with a threshold of 10, a move of
        // (6, 8) gives 100 >= 100 and starts the drag.
        if (!e.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            // Execution continues below, so the first OnDrag follows OnBeginDrag in the same
            // frame.
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag takes the press away from a different object: no click follows.
    if (e.pointerPress.get() != drag) {
        GameObject* pressed = e.pointerPress.get();
        // The pressed object gets its release now. With both press handles cleared, the later
        // Release sends it neither a second one nor a click.
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // Read again instead of using drag, since the handlers called above may have destroyed the
    // object.
    if (e.pointerDrag.get()) Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A select or deselect handler that selects again would recurse without end.
    if (selecting_ || go == selected_.get()) return;
    selecting_ = true;
    BaseEventData e;
    Execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(e); });
    // Changed between the two calls: OnDeselect still sees the old selection, OnSelect the new
    // one.
    selected_ = go;
    Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(e); });
    // Reached even when a handler throws, because Execute catches it. A flag left set would block
    // every later selection.
    selecting_ = false;
}

void EventSystem::Submit() {
    GameObject* go = selected_.get();
    // Reacts to the key going down, so holding Return submits once.
    if (!go || !Input::GetKeyDown(KeyCode::Return)) return;
    BaseEventData e;
    Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(e); });
}

// Only the setting is reflected; the pointer and selection are run-time state.
void EventSystem::Reflect(TypeBuilder<EventSystem>& t) { t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_); }

ENGINE_REGISTER_COMPONENT(EventSystem, Component) { EventSystem::Reflect(t); }

}  // namespace engine
