#pragma once
// Keeps the device's screen from sleeping and the app running in the background while
// something holds the flag: each download holds it from its start to its end. The phone's
// side reads the two values (a never-sleep screen time-out, run in background); with no
// holder both are back at the system's settings. Thread-safe.
namespace platform {

class KeepAwake {
public:
    // Screen sleep time-outs, as the platform side takes them.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static void Hold();
    // Each Hold is matched by one Release; a Release without a holder is ignored.
    static void Release();
    static int holders();
    static int sleepTimeout() { return holders() > 0 ? NeverSleep : SystemSetting; }
    static bool runInBackground() { return holders() > 0; }
};

}  // namespace platform
