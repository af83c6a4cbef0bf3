#pragma once
// The device's screen-sleep time-out and the app's run-in-background flag, as the phone's
// side reads them. A download sets both when it starts and they stay set afterwards, so a
// later transfer is not cut by the screen going dark. Thread-safe.
namespace platform {

class KeepAwake {
public:
    // Screen sleep time-outs, as the platform side takes them.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Never sleep, and keep running in the background; stays so until Reset.
    static void Set();
    // Back to the system's settings (the start of a run; tests).
    static void Reset();
    static int sleepTimeout();
    static bool runInBackground();
};

}  // namespace platform
