/*
 * Forwards the level's window requests to UIManager, so level code needs no view headers. The open
 * calls name the view type and pack any parameters into engine::Args, while the HUD calls look up
 * the GameView and skip the work when there is none. HideFadeView differs in that it reports
 * whether a window was found, because its callback depends on one.
 */
#include "level/LevelWindows.h"

#include "engine/core/Args.h"
#include "ui/UIManager.h"
#include "ui/views/ChangeSceneView.h"
#include "ui/views/FadeView.h"
#include "ui/views/FailedView.h"
#include "ui/views/GameView.h"
#include "ui/views/GuideView.h"
#include "ui/views/SuccessView.h"
#include "ui/views/TapView.h"
#include "ui/widgets/MessageBox.h"

void LevelWindows::OpenTapView() { UIManager::OpenWindow<TapView>(); }

void LevelWindows::OpenGameView() { UIManager::OpenWindow<GameView>(); }

void LevelWindows::OpenChangeSceneView(bool openedByStartView) {
    UIManager::OpenWindow<ChangeSceneView>(-1, engine::Args::Of(openedByStartView));
}

void LevelWindows::OpenSuccessView(CopperHearthHelper::LevelEndType endType) {
    UIManager::OpenWindow<SuccessView>(-1, engine::Args::Of(endType));
}

void LevelWindows::OpenFailedView() { UIManager::OpenWindow<FailedView>(); }

void LevelWindows::OpenGuideView(engine::Transform* target, int step) {
    // The arguments are packed by position, target first and step second, so the view that unpacks
    // them has to keep the same order and types.
    UIManager::OpenWindow<GuideView>(-1, engine::Args::Of(target, step));
}

void LevelWindows::CloseGuideView() { UIManager::CloseWindow<GuideView>(true); }

// The callback is taken by value, so a caller that passed a named lambda still has its own copy to
// run after a false return; GameLogic::Start relies on this.
bool LevelWindows::HideFadeView(std::function<void()> onHidden) {
    FadeView* fade = UIManager::GetWindow<FadeView>();
    if (!fade) return false;
    fade->Hide(std::move(onHidden));
    return true;
}

void LevelWindows::OpenFadeView() { UIManager::OpenWindow<FadeView>(); }

void LevelWindows::CloseAllWindows(bool destroy) { UIManager::CloseAllWindows(destroy); }

void LevelWindows::ShowToast(const std::string& text) { MessageBox::Create(text); }

void LevelWindows::GameViewOverShowLevelTipAni(bool win) {
    // The window is looked up on each call and no pointer is kept, so a HUD closed in the meantime
    // is not reached through a stale one.
    if (GameView* view = UIManager::GetWindow<GameView>()) view->OverShowLevelTipAni(win);
}

void LevelWindows::GameViewSetNpcProgressVisible(bool visible) {
    if (GameView* view = UIManager::GetWindow<GameView>()) view->SetNpcProgressVisible(visible);
}

void LevelWindows::GameViewResetNpcProgressScale() {
    if (GameView* view = UIManager::GetWindow<GameView>()) view->ResetNpcProgressScale();
}
