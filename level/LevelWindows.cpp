#include "level/LevelWindows.h"

#include "engine/core/Log.h"

// The window manager comes with the windows; until it is linked in, each request is
// logged so that a run shows what the level asked for.
namespace {
void Missing(const std::string& what) { engine::Debug::Log("LevelWindows: " + what); }
}  // namespace

void LevelWindows::OpenTapView() { Missing("open TapView"); }
void LevelWindows::OpenGameView() { Missing("open GameView"); }
void LevelWindows::OpenChangeSceneView(bool openedByStartView) {
    Missing(std::string("open ChangeSceneView ") + (openedByStartView ? "true" : "false"));
}
void LevelWindows::OpenSuccessView(CopperHearthHelper::LevelEndType endType) {
    Missing("open SuccessView " + std::to_string(static_cast<int>(endType)));
}
void LevelWindows::OpenFailedView() { Missing("open FailedView"); }
void LevelWindows::OpenGuideView(engine::Transform*, int step) { Missing("open GuideView " + std::to_string(step)); }
void LevelWindows::CloseGuideView() { Missing("close GuideView"); }
bool LevelWindows::HideFadeView(std::function<void()>) { return false; }
void LevelWindows::OpenFadeView() { Missing("open FadeView"); }
void LevelWindows::CloseAllWindows(bool) { Missing("close all windows"); }
void LevelWindows::ShowToast(const std::string& text) { Missing("toast " + text); }
void LevelWindows::GameViewOverShowLevelTipAni(bool) {}
void LevelWindows::GameViewSetNpcProgressVisible(bool) {}
void LevelWindows::GameViewResetNpcProgressScale() {}
