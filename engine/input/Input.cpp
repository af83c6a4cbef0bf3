#include "engine/input/Input.h"

#include <cstring>
#include <deque>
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
};

constexpr int kButtons = 3;

struct State {
    std::deque<QueuedEvent> queue;
    long lastFrame = -1;
    Vector2 position{0, 0};
    Vector2 previous{0, 0};
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    std::set<KeyCode> keys, keysDown, keysUp;
};

State& S() {
    static State s;
    return s;
}

// Brings the state to the current frame: the first read in a frame takes the next event.
State& Sync() {
    State& s = S();
    long frame = Time::frameCount();
    if (frame == s.lastFrame) return s;
    s.lastFrame = frame;
    s.previous = s.position;
    for (int i = 0; i < kButtons; ++i) s.down[i] = s.up[i] = false;
    s.keysDown.clear();
    s.keysUp.clear();
    if (s.queue.empty()) return s;
    QueuedEvent e = s.queue.front();
    s.queue.pop_front();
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

void Input::InjectPointerDown(const Vector2& position, int button) {
    if (ValidButton(button)) S().queue.push_back({EventType::Down, position, button, KeyCode::None});
}
void Input::InjectPointerMove(const Vector2& position) { S().queue.push_back({EventType::Move, position, 0, KeyCode::None}); }
void Input::InjectPointerUp(const Vector2& position, int button) {
    if (ValidButton(button)) S().queue.push_back({EventType::Up, position, button, KeyCode::None});
}
void Input::InjectKeyDown(KeyCode key) { S().queue.push_back({EventType::KeyDown, {}, 0, key}); }
void Input::InjectKeyUp(KeyCode key) { S().queue.push_back({EventType::KeyUp, {}, 0, key}); }

void Input::SetPointerPosition(const Vector2& position) {
    Sync();
    S().position = position;
}

int Input::queuedEvents() { return static_cast<int>(S().queue.size()); }

void Input::Reset() { S() = State{}; }

}  // namespace engine
