#pragma once
// Shortcuts the game's code uses for sound effects ("Common:" + name) and haptics.
#include <string>

class CommonHelper {
public:
    static void PlayAudio(const std::string& audioKey);
    static void StopAudio(const std::string& audioKey);
    // A UI impact feedback of the intensity, only while the vibration switch is on.
    static void Vibrate(int intensity);
};
