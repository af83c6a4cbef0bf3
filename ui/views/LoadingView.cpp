/*
 * Fills the start-up bar at an even pace, then closes the window, starts the music and hands over
 * to the consent code, which either shows its launch screen or starts the game.
 */
#include "ui/views/LoadingView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "gamedata/Voice.h"
#include "services/consent/Gdpr.h"
#include "services/consent/GdprInit.h"
#include "ui/UIManager.h"
#include "ui/widgets/UiNodes.h"

void LoadingView::Awake() { BarImage = uinodes::Get<engine::Image>(transform(), "Progress/Bar"); }

void LoadingView::Init(const engine::Args&) {
    BaseView::Init(engine::Args{});
    engine::Image* bar = BarImage.get();
    // Captures nothing, so it can go on working after it has closed the view.
    auto done = [] {
        UIManager::CloseWindow<LoadingView>(true);
        Voice::PlayBgMusic();
        if (GdprInit::IsConfirmToGDPR) Gdpr::ShowOnAppLaunch();
        else Gdpr::StartGame();
    };
    // Without a bar there is nothing to animate, so start-up goes on at once.
    if (!bar) {
        done();
        return;
    }
    bar->SetFillAmount(0);
    engine::tween::To<float>(
        bar, [bar] { return bar->fillAmount(); }, [bar](const float& v) { bar->SetFillAmount(v); }, 1.f, 4.f)
        .SetEase(engine::tween::Ease::Linear)
        .OnComplete(done);
}

ENGINE_REGISTER_COMPONENT(LoadingView, BaseView) {}
