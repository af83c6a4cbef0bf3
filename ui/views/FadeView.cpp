/*
 * Clears the cover off the screen by tweening the image Awake found, and closes the window with or
 * without that image.
 */
#include "ui/views/FadeView.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "ui/UIManager.h"
#include "ui/widgets/UiNodes.h"

void FadeView::Awake() { BgImg = uinodes::Get<engine::Image>(transform(), "BG"); }

void FadeView::Hide(std::function<void()> hideCompeletFun) {
    // Stops a fade left from an earlier call, so two tweens never write the same colour.
    fadeTween.Kill(false);
    engine::Image* bg = BgImg.get();
    if (!bg) {
        UIManager::CloseWindow<FadeView>(true);
        if (hideCompeletFun) hideCompeletFun();
        return;
    }
    // The end colour is black with zero alpha, so a lighter image also darkens on its way out.
    fadeTween = engine::tween::To<engine::Color>(
                    bg, [bg] { return bg->color(); }, [bg](const engine::Color& c) { bg->SetColor(c); }, engine::Color{0, 0, 0, 0}, 1.f)
                    .SetEase(engine::tween::Ease::Linear)
                    .OnComplete([done = std::move(hideCompeletFun)] {
                        UIManager::CloseWindow<FadeView>(true);
                        if (done) done();
                    });
}

ENGINE_REGISTER_COMPONENT(FadeView, BaseView) {}
