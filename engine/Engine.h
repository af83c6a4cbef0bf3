#pragma once
// The frame loop. Engine::Frame(dt) runs one frame:
//  1. queued cross-thread posts and native messages; focus and pause events
//  2. time advances (scaled delta = min(dt, 1/3 s) x time scale)
//  3. Start for components made before this frame; fixed steps of 0.02 s of scaled time:
//     FixedUpdate, then the FixedStep systems (physics)
//  4. PreUpdate systems (input, UI events); Start for components made since, then Update
//  5. routines and delayed calls that are due; Animate systems (tweens, animators, timelines)
//  6. LateUpdate; PostLate systems
//  7. Draw systems (none headless)
//  8. end-of-frame routine waits; deferred destroys; a requested scene load
#include <functional>
#include <string>

#include "engine/core/FramePhase.h"

namespace engine {

class Engine {
public:
    static void Frame(float dt);

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    static void Post(std::function<void()> fn);
    // Thread-safe: a message for the active object named objectName, delivered at the
    // start of the next frame to its registered method with one text argument.
    static void QueueMessage(const std::string& objectName, const std::string& method, const std::string& arg);
    // Queued; delivered to every component in phase 1 of the next frame.
    static void SetApplicationFocus(bool focus);
    static void SetApplicationPause(bool pause);

    // Systems hook into a phase; lower order runs first. Returns a token for RemoveSystem.
    static int AddSystem(FramePhase phase, int order, std::function<void()> fn);
    static int AddSystem(FrameSlot slot, std::function<void()> fn) { return AddSystem(slot.phase, slot.order, std::move(fn)); }
    static void RemoveSystem(int token);
    // False once the system was removed (Shutdown removes every system).
    static bool HasSystem(int token);

    // A clean quit: OnApplicationQuit for every live component (on an active object, its
    // Awake run), before preferences are saved and the engine shuts down.
    static void NotifyApplicationQuit();
    // Destroys every object (persistent ones too), clears routines, systems, queues and time.
    static void Shutdown();
    static bool IsMainThread();
    static void MarkMainThread();
};

}  // namespace engine
