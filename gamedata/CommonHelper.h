#pragma once
// Shortcuts the game's code uses for sound effects ("Common:" + name) and haptics.
#include <string>

#include "services/ads/AdsManager.h"

namespace engine {
class RectTransform;
}

class CommonHelper {
public:
    static void PlayAudio(const std::string& audioKey);
    static void StopAudio(const std::string& audioKey);
    // A UI impact feedback of the intensity, only while the vibration switch is on.
    static void Vibrate(int intensity);

    // Sets the A/B flags of PlayerData for a configuration version; a version outside
    // 1090..1094 leaves them as they are.
    static void SetABTestData(int confversion);

    // Cross-promotion over a window's rectangle, placed by its children "CrossPromoa",
    // "CrossPromob" and "CrossPromoc" (a to b its width, a to c its height).
    static void ShowCross(AdsManager::ECrossType type, engine::RectTransform* tran);
    static void HideCross(engine::RectTransform* tran);
};
