#pragma once
// One sound definition as the sound player and the sound tables share it. Every field
// starts at zero, false or empty; creators fill in what they need.
#include <string>

class SoundBaseInfo {
public:
    std::string Key;       // table key; names the sound in the player's key maps
    std::string Category;
    std::string Name;      // clip name, or several separated by ':'
    std::string PlayMode;  // how one of several clips is chosen
    float Duration = 0;
    float Delay = 0;  // seconds before playing
    bool IsLoop = false;
    std::string MutexSoundID;         // keys, ',' separated, that keep this one from starting
    std::string MutexAndStopSoundID;  // keys, ',' separated, stopped when this one starts
    float Volume = 0;                 // 0..1
    int FadeInCurveId = 0;
    int FadeOutCurveId = 0;
    float FadeInTime = 0;   // seconds; 0 = no fade
    float FadeOutTime = 0;  // seconds; 0 = no fade
    float PitchMin = 0;
    float PitchMax = 0;
};
