#pragma once
// Shortcuts the game's code uses for sound effects ("Common:" + name) and haptics, the
// reward suit picker, screen and position mapping and the cross-promotion area.
#include <string>
#include <vector>

#include "engine/core/Math.h"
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

    // The next reward suit with a cloth that is neither owned nor excepted, or -1.
    static int GetNoOwnSkin(bool isResultReward, bool autoNext, const std::vector<int>* exceptIdList = nullptr);
    // Long side over short side above 1.9.
    static bool IsNotchScreen();
    // A world position as seen by the main camera, placed on the UI canvas (world units of
    // the canvas); the position itself when there is no main camera.
    static engine::Vector3 WorldPosToUiPos(const engine::Vector3& worldPos);
};
