#pragma once
// The windows a level opens and the HUD calls it makes, in one place. Each call goes to the
// window manager; a window that is missing is logged by name and the level goes on.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "services/tracking/CopperHearthHelper.h"

namespace engine {
class Transform;
}

class LevelWindows {
public:
    static void OpenTapView();
    static void OpenGameView();
    // opendByStartView: the heaven/hell choice was opened from the start screen.
    static void OpenChangeSceneView(bool openedByStartView);
    static void OpenSuccessView(CopperHearthHelper::LevelEndType endType);
    static void OpenFailedView();
    static void OpenGuideView(engine::Transform* target, int step);
    static void CloseGuideView();
    // Hides the scene fade and then runs onHidden; false (onHidden not run) when no fade
    // window is open.
    static bool HideFadeView(std::function<void()> onHidden);
    static void OpenFadeView();
    static void CloseAllWindows(bool destroy);
    static void ShowToast(const std::string& text);

    // HUD calls of the finish; each does nothing while the HUD is not open.
    static void GameViewOverShowLevelTipAni(bool win);
    static void GameViewSetNpcProgressVisible(bool visible);
    static void GameViewResetNpcProgressScale();
};
