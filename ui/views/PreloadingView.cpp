/*
 * Waits for the outcome of a level download: success fills the bar and enters the scene shortly
 * after, while failure shows a message and leaves the window open.
 */
#include "ui/views/PreloadingView.h"

#include "engine/scene/TypeRegistry.h"
#include "gamedata/PlayerData.h"
#include "gamedata/ScenesApiManager.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/UiNodes.h"

void PreloadingView::Awake() { BarImage = uinodes::Get<engine::Image>(transform(), "Progress/Bar"); }

void PreloadingView::Init(const engine::Args&) {
    BaseView::Init(engine::Args{});
    if (BarImage) BarImage->SetFillAmount(0);
}

void PreloadingView::LoadScenesSuccess(int) {
    LoadingAnimation.Kill(false);
    if (BarImage) BarImage->SetFillAmount(1);
    ScenesFinish = true;
    // The short delay lets the full bar be seen before the scene changes.
    Invoke("DoIntoScene", 0.1f);
}

void PreloadingView::DoIntoScene() {
    if (!ScenesFinish) return;
    ScenesApiManager::Init();
    if (ScenesApiManager::Instance) ScenesApiManager::Instance->LoadSceneByIndex(PlayerData::CurrentLevelIndex());
}

void PreloadingView::LoadScenesFaild(int) { MessageBox::Create("Internet connection lost, please check it out and try again."); }

// Invoke finds the method by this name, so the string here and the one in LoadScenesSuccess must
// match.
ENGINE_REGISTER_COMPONENT(PreloadingView, BaseView) { t.Method("DoIntoScene", &PreloadingView::DoIntoScene); }
