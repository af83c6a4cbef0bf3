#include "engine/input/Input.h"

#include <cstring>
#include <deque>
#include <optional>
#include <set>

#include "engine/core/Time.h"

namespace engine {

namespace {

enum class EventType { Down, Up, Move, KeyDown, KeyUp };

struct QueuedEvent {
    EventType type;
    Vector2 position{0, 0};
    int button = 0;
    KeyCode key = KeyCode::None;
    long queuedInFrame = 0;  // taken no earlier than the frame after this one
};

constexpr int kButtons = 3;

struct State {
    std::deque<QueuedEvent> queue;
    long lastFrame = -1;
    Vector2 position{0, 0};
    Vector2 previous{0, 0};  // where the pointer was in the previous frame
    std::optional<Vector2> moved;  // a backend's motion, taken at the next frame's turn
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    std::set<KeyCode> keys, keysDown, keysUp;
};

State& S() {
    static State s;
    return s;
}

void Apply(State& s, const QueuedEvent& e) {
    switch (e.type) {
        case EventType::Move: s.position = e.position; break;
        case EventType::Down:
            s.position = e.position;
            if (!s.held[e.button]) s.down[e.button] = true;
            s.held[e.button] = true;
            break;
        case EventType::Up:
            s.position = e.position;
            if (s.held[e.button]) s.up[e.button] = true;
            s.held[e.button] = false;
            break;
        case EventType::KeyDown:
            if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
            s.keys.insert(e.key);
            break;
        case EventType::KeyUp:
            if (s.keys.count(e.key)) s.keysUp.insert(e.key);
            s.keys.erase(e.key);
            break;
    }
}

// Brings the state to the current frame. Every frame takes one queued event, whether or not
// anything reads the input in it: events of frames nobody looked at are gone, as with a
// real device.
State& Sync() {
    State& s = S();
    long frame = Time::frameCount();
    if (frame == s.lastFrame) return s;
    if (s.lastFrame < 0) {
        // First look: events queued so far belong to the frames to come.
        s.lastFrame = frame;
        return s;
    }
    if (frame < s.lastFrame) {
        // The clock was reset: whatever is queued is due from now on.
        for (auto& e : s.queue) e.queuedInFrame = frame - 1;
    }
    long first = frame < s.lastFrame ? frame : s.lastFrame + 1;
    s.lastFrame = frame;
    for (long f = first; f <= frame; ++f) {
        s.previous = s.position;
        if (s.moved) {
            s.position = *s.moved;
            s.moved.reset();
        }
        for (int b = 0; b < kButtons; ++b) s.down[b] = s.up[b] = false;
        s.keysDown.clear();
        s.keysUp.clear();
        if (s.queue.empty()) break;
        if (s.queue.front().queuedInFrame >= f) continue;  // queued in or after frame f
        QueuedEvent e = s.queue.front();
        s.queue.pop_front();
        Apply(s, e);
    }
    return s;
}

bool ValidButton(int b) { return b >= 0 && b < kButtons; }

}  // namespace

Vector3 Input::mousePosition() {
    const State& s = Sync();
    return {s.position.x, s.position.y, 0};
}

Vector2 Input::pointerDelta() {
    const State& s = Sync();
    return s.position - s.previous;
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && Sync().held[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && Sync().down[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Sync().up[button]; }

float Input::GetAxis(const char* axisName) {
    if (!axisName) return 0;
    Vector2 d = pointerDelta();
    if (std::strcmp(axisName, "Mouse X") == 0) return d.x * 0.1f;
    if (std::strcmp(axisName, "Mouse Y") == 0) return d.y * 0.1f;
    return 0;
}

bool Input::GetKey(KeyCode key) { return Sync().keys.count(key) != 0; }
bool Input::GetKeyDown(KeyCode key) { return Sync().keysDown.count(key) != 0; }
bool Input::GetKeyUp(KeyCode key) { return Sync().keysUp.count(key) != 0; }

int Input::touchCount() {
    const State& s = Sync();
    return s.held[0] || s.up[0] ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = Sync();
    Touch t;
    t.fingerId = index;
    t.position = s.position;
    t.deltaPosition = s.position - s.previous;
    if (s.down[0]) t.phase = TouchPhase::Began;
    else if (s.up[0]) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vector2(0, 0)) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

namespace {
void Queue(EventType type, const Vector2& position, int button, KeyCode key) {
    Sync();
    S().queue.push_back({type, position, button, key, Time::frameCount()});
}
}  // namespace

void Input::InjectPointerDown(const Vector2& position, int button) {
    if (ValidButton(button)) Queue(EventType::Down, position, button, KeyCode::None);
}
void Input::InjectPointerMove(const Vector2& position) { Queue(EventType::Move, position, 0, KeyCode::None); }
void Input::InjectPointerUp(const Vector2& position, int button) {
    if (ValidButton(button)) Queue(EventType::Up, position, button, KeyCode::None);
}
void Input::InjectKeyDown(KeyCode key) { Queue(EventType::KeyDown, {}, 0, key); }
void Input::InjectKeyUp(KeyCode key) { Queue(EventType::KeyUp, {}, 0, key); }

void Input::SetPointerPosition(const Vector2& position) {
    // The frames so far are settled first, so the motion lands in the next one whether it
    // comes between frames or during one.
    Sync();
    S().moved = position;
}

int Input::queuedEvents() { return static_cast<int>(Sync().queue.size()); }

void Input::Reset() { S() = State{}; }

}  // namespace engine
