#pragma once
// Pointer and key state as the game reads it each frame. The backend (SDL mouse and touch,
// Escape as the back key) or a test injects events into a queue; each frame takes the next
// queued event, so a press, a move and a release injected together read as a press in one
// frame, a move in the next and a release in the one after. Input advances once per frame,
// at its turn (the first read or injection in a frame): then the pointer delta is the
// motion since the previous frame. Main thread only.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32, Menu = 319, Mouse0 = 323, Mouse1 = 324 };

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Pixels from the lower-left corner of the screen; z is 0.
    static Vector3 mousePosition();
    // Pixels the pointer moved since the last frame.
    static Vector2 pointerDelta();
    // Button 0 is the primary button (or the first finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // "Mouse X" and "Mouse Y": the pointer's movement this frame, 0.1 per pixel.
    static float GetAxis(const char* axisName);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The primary pointer as a touch while it is down (or released this frame).
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    // --- injection (backend and tests) ---
    static void InjectPointerDown(const Vector2& position, int button = 0);
    static void InjectPointerMove(const Vector2& position);
    static void InjectPointerUp(const Vector2& position, int button = 0);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // A backend's motion event, without queueing: the pointer is there from the next
    // frame's turn on, and that frame's delta is the motion since the frame before. Motions
    // between two turns add up to one delta (the last position wins).
    static void SetPointerPosition(const Vector2& position);
    static int queuedEvents();
    // Forgets every queued event and every held button and key.
    static void Reset();
};

}  // namespace engine
